#include "compile/project_lint.h"

#include "core/bitmap.h"
#include "core/error.h"
#include "core/frame_reference.h"
#include "core/frame_source.h"
#include "core/group_names.h"
#include "core/picture.h"
#include "preprocess/palette_check.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <system_error>

namespace spritel {

namespace {

struct FrameSize {
    std::size_t index = 0; // list index
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class Lint {
public:
    explicit Lint(const LintInput& input) : in_(input), list_(input.project.frames) {}

    std::vector<Finding> run()
    {
        for (const auto& [line, text] : in_.notes)
            warn(line, text);
        if (list_.empty()) {
            error(0, "the project holds no frame entries");
            return sorted();
        }
        const auto missing = missingFrameFiles(in_);
        findings_.insert(findings_.end(), missing.begin(), missing.end());
        const bool shapeHolds = checkShape();
        checkPlan(shapeHolds);
        const auto sizes = readFrameSizes();
        checkSizes(sizes);
        checkPalettes();
        checkNames();
        checkMarks();
        if (plan_)
            checkMarkerNumbers();
        return sorted();
    }

private:
    void error(std::size_t line, std::string text) { findings_.push_back({Severity::Error, line, std::move(text)}); }
    void warn(std::size_t line, std::string text) { findings_.push_back({Severity::Warning, line, std::move(text)}); }

    std::size_t lineOf(std::size_t index) const { return index < in_.entryLines.size() ? in_.entryLines[index] : 0; }
    // Where an entry stands, for a message about another: its line, or without a DefList (frames
    // that patterns found) its list position.
    std::string placeOf(std::size_t index) const
    {
        const std::size_t line = lineOf(index);
        return line > 0 ? "line " + std::to_string(line) : "entry " + std::to_string(index + 1);
    }

    // By line, findings of one line in the order found. (An index sort: stable_sort's temporary
    // buffer is freed unlike it is allocated in this library, which the address sanitizer stops at.)
    std::vector<Finding> sorted()
    {
        std::vector<std::size_t> order(findings_.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
            return findings_[a].line != findings_[b].line ? findings_[a].line < findings_[b].line : a < b;
        });
        std::vector<Finding> lines;
        lines.reserve(order.size());
        for (const std::size_t i : order)
            lines.push_back(std::move(findings_[i]));
        return lines;
    }

    // The list-shape faults planBuild stops at, each at its line.
    bool checkShape()
    {
        bool holds = true;
        if (list_.frameCount() == 0) {
            error(0, "the frame list holds no frame, only separator entries");
            return false;
        }
        if (list_[0].isSeparator()) {
            error(lineOf(0), "the frame list starts with a separator entry: its first group would have no frame");
            holds = false;
        }
        for (std::size_t i = 1; i < list_.size(); ++i)
            if (list_[i].isSeparator() && list_[i - 1].isSeparator()) {
                error(lineOf(i), "a group marker right after another one: the group between them would have no frame");
                holds = false;
            }
        return holds;
    }

    void checkPlan(bool shapeHolds)
    {
        try {
            plan_ = planBuild(in_.project, in_.output);
        } catch (const SettingError& e) {
            const auto [line, option] = settingPlace(in_, e.setting());
            error(line, option + e.what());
        } catch (const Error& e) {
            if (shapeHolds) // else already told, with its line
                error(0, e.what());
        }
    }

    std::vector<FrameSize> readFrameSizes()
    {
        std::vector<FrameSize> sizes;
        for (std::size_t i = 0; i < list_.size(); ++i) {
            const std::string& text = list_[i].text;
            if (list_[i].isSeparator() || missing_.contains(text))
                continue;
            // A frame file listed again (an animation showing a frame twice) is read once.
            auto known = sizeOf_.find(text);
            if (known == sizeOf_.end()) {
                const FrameSource source = frameSource(in_.project, text);
                std::error_code ec;
                if (!std::filesystem::exists(source.file, ec)) {
                    missing_.insert(text); // missingFrameFiles() tells
                    continue;
                }
                std::string fault;
                BitmapInfo info;
                try {
                    info = readFrameInfo(source);
                } catch (const std::exception& e) {
                    fault = e.what();
                }
                known = sizeOf_.emplace(text, std::pair(info, fault)).first;
            }
            const auto& [info, fault] = known->second;
            if (fault.empty()) {
                sizes.push_back({i, info.width, info.height});
                checkReading(i);
            } else {
                error(lineOf(i), "frame '" + text + "': " + fault);
            }
        }
        return sizes;
    }

    // What the picture reader passes over or changes in a frame file that still reads (runs of an
    // RLE bitmap cut at the end of their row, an Aseprite transparent index), once per file; and
    // the damage it stops a build at.
    void checkReading(std::size_t index)
    {
        const std::string& text = list_[index].text;
        const FrameSource source = frameSource(in_.project, text);
        if (!filesRead_.insert(fileKey(source.file)).second)
            return;
        try {
            if (const std::string note = frameReadingNote(source); !note.empty())
                warn(lineOf(index), "frame '" + text + "': " + note);
        } catch (const std::exception& e) {
            error(lineOf(index), "frame '" + text + "': " + e.what());
        }
    }

    void checkSizes(const std::vector<FrameSize>& sizes)
    {
        const BuildSettings& s = in_.project.settings;
        if (sizes.empty())
            return;
        // A frame type no item has is reported by the settings check alone.
        const bool known = s.frameType >= 0 && s.frameType < kFrameTypeCount;
        const bool raw = known && frameFormatOf(s.frameType) == FrameFormat::Raw;
        const FrameSize& first = sizes.front();
        for (const auto& size : sizes) {
            const std::string& text = list_[size.index].text;
            const std::string dimensions = std::to_string(size.width) + " x " + std::to_string(size.height);
            if (raw) {
                if (size.width != 32 || size.height != 32)
                    error(lineOf(size.index), "frame '" + text + "' is " + dimensions + "; raw frames (frame type "
                                                  + std::to_string(s.frameType) + ") must be 32 x 32");
            } else if (!s.fixedSize && (size.width != first.width || size.height != first.height)) {
                warn(lineOf(size.index),
                     "frame '" + text + "' is " + dimensions + " but the first frame ('" + list_[first.index].text
                         + "', " + placeOf(first.index) + ") is " + std::to_string(first.width)
                         + " x " + std::to_string(first.height)
                         + "; a canvas size (--size WxH) gives every frame one size");
            }
        }
    }

    // What the palette check stops a build at, by the build's own rule.
    void checkPalettes()
    {
        std::vector<PaletteMismatch> stops;
        try {
            stops = paletteCheckStops(in_.project);
        } catch (const Error&) {
            return; // a frame that cannot be read, or a first separator: told above, at its line
        }
        for (const auto& mismatch : stops)
            error(lineOf(mismatch.position - 1),
                  paletteMismatchText(mismatch)
                      + "; with the palette check on, the build stops here (--no-palette-check or --yes builds anyway)");
    }

    // One key for every text that names the same file.
    static std::filesystem::path fileKey(const std::filesystem::path& path)
    {
        std::error_code ec;
        auto key = std::filesystem::weakly_canonical(path, ec);
        return ec ? path.lexically_normal() : key;
    }

    // One key for every entry text that names the same frame: its file's, with the part of it.
    const std::filesystem::path& sameFileKey(const std::string& text)
    {
        auto known = fileOf_.find(text);
        if (known == fileOf_.end()) {
            const FrameSource source = frameSource(in_.project, text);
            auto key = fileKey(source.file);
            if (source.isPart())
                key += source.name().substr(displayPath(source.file).size());
            known = fileOf_.emplace(text, std::move(key)).first;
        }
        return known->second;
    }

    // Two files of one name give two frames of one name: the DEF cannot tell them apart. The
    // same file listed twice (a frame shown again in an animation) is fine.
    void checkNames()
    {
        const std::string& mask = in_.project.settings.nameMask;
        std::map<FrameNameField, std::pair<std::size_t, std::filesystem::path>> first;
        std::set<std::string> lostNamesTold; // once per file name, however often it is listed
        std::size_t frameNumber = 0;
        for (std::size_t i = 0; i < list_.size(); ++i) {
            if (list_[i].isSeparator())
                continue;
            const MadeFrameName made = makeFrameName(frameNameSource(list_[i].text, ++frameNumber), mask);
            const FrameNameField& name = made.field;
            if (made.lostCharacters && lostNamesTold.insert(list_[i].text).second)
                warn(lineOf(i), "frame '" + list_[i].text + "': the name '" + frameNameText(name)
                                    + "' holds \"_\" for a character that frame names (Windows-1250) cannot hold");
            const auto& file = sameFileKey(list_[i].text);
            const auto [it, isNew] = first.try_emplace(name, i, file);
            if (isNew || it->second.second == file)
                continue;
            const std::size_t other = it->second.first;
            warn(lineOf(i), "frame name '" + frameNameText(name) + "' is also that of '" + list_[other].text + "' ("
                                + placeOf(other) + "), another file; "
                                + (mask.empty() ? "--name-mask TEXT names frames by a text and two characters of the "
                                                  "file name"
                                                : "the name mask keeps only two characters of each file name"));
        }
    }

    void checkMarks()
    {
        const BuildSettings& s = in_.project.settings;
        // Marks given on the command line, or saved on a line of the DefList.
        const bool saved = in_.checkMarksLine != 0;
        const std::string from = saved ? "check marks: " : "--check: ";
        bool marksFrame = false;
        for (const auto& [firstPosition, lastPosition] : in_.checkMarks) {
            for (std::size_t p = firstPosition; p <= lastPosition; ++p) {
                if (p > list_.size()) {
                    warn(in_.checkMarksLine, from + "position " + std::to_string(p) + " is past the end of the list ("
                                                 + std::to_string(list_.size()) + " entries); the mark does nothing");
                    break;
                }
                if (list_[p - 1].isSeparator())
                    warn(saved ? in_.checkMarksLine : lineOf(p - 1),
                         from + "position " + std::to_string(p)
                             + " is a separator entry (this line's group marker); the mark does nothing");
                else
                    marksFrame = true;
            }
        }
        const auto [line, option] = settingPlace(in_, Setting::Border);
        // Marks saved without the border are the window's own business: only --check is told.
        if (marksFrame && !s.border && !saved)
            warn(0, "--check marks frames for the border, but the border is off (--border)");
        else if (s.border && !marksFrame)
            warn(line, option + "the border is on, but no frame carries a check mark (--check N): no border is drawn");
        else if (s.border && s.frameType != itemNumber(FrameType::Interface))
            warn(line, option + "the border is drawn on frame type 0 only; frame type " + std::to_string(s.frameType)
                           + " passes it over");
    }

    // Unless the creature type is 14 (or none), the groups count on from the first marker's
    // number: later markers' numbers are not used.
    void checkMarkerNumbers()
    {
        const int type = in_.project.settings.creatureType;
        if (type < 0 || type == kOwnNumbersCreatureType)
            return;
        const auto& table = list_.groupNumbers();
        for (std::size_t k = 0; k < in_.groupNumberLines.size() && k < plan_->groups.size(); ++k) {
            const std::uint32_t used = plan_->groups[k].number;
            if (table[k] == used)
                continue;
            warn(in_.groupNumberLines[k],
                 "group number " + std::to_string(table[k]) + " is not used: creature type " + std::to_string(type)
                     + " numbers the groups itself (this one " + std::to_string(used)
                     + "); creature type 14 (--creature-type 14) takes the markers' numbers");
        }
    }

    const LintInput& in_;
    const FrameList& list_;
    std::optional<BuildPlan> plan_;
    std::vector<Finding> findings_;
    std::map<std::string, std::pair<BitmapInfo, std::string>> sizeOf_; // entry text -> header, or why not
    std::map<std::string, std::filesystem::path> fileOf_;              // entry text -> the file it names
    std::set<std::filesystem::path> filesRead_;                          // files whose pixels were read
    std::set<std::string> missing_;                                      // entry texts naming no file
};

} // namespace

std::pair<std::size_t, std::string> settingPlace(const LintInput& input, Setting setting)
{
    if (const char* option = input.settingOptions[static_cast<std::size_t>(setting)])
        return {0, std::string(option) + ": "};
    return {input.settingsBlock ? static_cast<std::size_t>(setting) + 1 : 0, {}};
}

std::vector<Finding> missingFrameFiles(const LintInput& input)
{
    std::vector<Finding> findings;
    const FrameList& list = input.project.frames;
    std::set<std::string> present; // a file listed again is looked for once
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string& text = list[i].text;
        std::error_code ec;
        if (list[i].isSeparator() || present.contains(text))
            continue;
        if (std::filesystem::exists(frameSource(input.project, text).file, ec)) {
            present.insert(text);
            continue;
        }
        // A DefList has no comments: such a line is a frame path like any other.
        const char* hint = text.starts_with('#')
            ? " (DefLists have no comments: a line starting with \"#\" is a frame path)"
            : "";
        findings.push_back({Severity::Error, i < input.entryLines.size() ? input.entryLines[i] : 0,
                            "frame '" + text + "': file not found" + hint});
    }
    return findings;
}

std::vector<Finding> lintProject(const LintInput& input)
{
    return Lint(input).run();
}

Finding defListErrorFinding(const DefListError& error, const std::string& name)
{
    std::string message = error.what();
    const std::string place = name + ": line " + std::to_string(error.line()) + ": ";
    if (message.starts_with(place))
        message.erase(0, place.size());
    return {Severity::Error, error.line(), message};
}

LintInput lintInputFromDefList(const Project& project, const DefListContent& content)
{
    LintInput input;
    input.project = project;
    input.entryLines = content.entryLines;
    input.groupNumberLines = content.groupNumberLines;
    input.settingsBlock = content.settings.has_value();
    input.checkMarks = content.checkMarks;
    input.checkMarksLine = content.checkMarksLine;
    for (const auto& note : content.notes)
        input.notes.emplace_back(note.line, note.text);
    return input;
}

} // namespace spritel
