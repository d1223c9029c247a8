#include "deflist/deflist.h"

#include "core/ascii_text.h"
#include "core/error.h"
#include "core/frame_reference.h"
#include "core/file_io.h"
#include "core/output_file.h"
#include "core/windows1250.h"
#include "deflist/settings_block.h"

#include <algorithm>

namespace spritel {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The saved form of a frame path: its last three characters become "bmp" (".jpeg" -> ".jbmp"; a
// text of fewer than three characters is replaced). ".BMP" and ".png" files keep their letters:
// on a file system that tells cases apart, ".bmp" would name another file. A frame inside a file
// ("hero.aseprite#3") is kept as it is.
std::string frameLineText(const std::string& entry)
{
    if (isFrameReference(entry))
        return entry;
    const std::size_t keep = entry.size() - std::min<std::size_t>(entry.size(), 3);
    const std::string extension = asciiLowerCase(entry.substr(keep));
    if (entry.size() >= 3 && (extension == "bmp" || extension == "png"))
        return entry;
    return entry.substr(0, keep) + "bmp";
}

// A line break inside a text would end its line early: the DefList would read back as other
// lines (other frames, other settings) than were written.
void checkOneLine(const std::string& text, const char* what)
{
    if (text.find_first_of("\r\n") != std::string::npos)
        throw Error(std::string(what) + " '" + text
                    + "' holds a line break, which a DefList line cannot hold; rename it without one");
}

} // namespace

std::string formatDefList(const FrameList& list, const BuildSettings& settings)
{
    std::string out;
    const auto settingLines = formatSettingsBlock(settings);
    for (std::size_t i = 0; i < settingLines.size(); ++i) {
        checkOneLine(settingLines[i], ("setting on line " + std::to_string(i + 1)).c_str());
        out.append(settingLines[i]).append(kLineEnd);
    }

    const auto& table = list.groupNumbers();
    std::size_t k = 0; // separator entries met so far
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].isSeparator()) {
            // Groups past the table's end have never been given a number: they are 0.
            const unsigned number = k < table.size() ? table[k] : 0;
            out.append("  ").append(std::to_string(number)).append("+").append(kLineEnd);
            ++k;
            continue;
        }
        checkOneLine(list[i].text, "frame path");
        out.append(frameLineText(list[i].text));
        const bool markerFollows = i + 1 < list.size() && list[i + 1].isSeparator();
        if (!markerFollows)
            out.append(kLineEnd);
    }
    std::vector<std::size_t> checked;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list.isChecked(i))
            checked.push_back(i + 1);
    if (!checked.empty())
        out.append(kCheckMarksPrefix).append(formatPositionList(checked)).append(kLineEnd);
    return out;
}

std::filesystem::path defListSavePath(const std::filesystem::path& chosen)
{
    // On a file system that tells letter cases apart, "proj.h3l" would otherwise be saved beside
    // itself as "proj.H3L": an extension that already reads ".h3l" is kept as chosen.
    if (hasExtension(chosen, ".h3l"))
        return chosen;
    auto path = chosen;
    path.replace_extension(".H3L");
    return path;
}

std::filesystem::path writeDefList(const std::filesystem::path& chosen, const FrameList& list,
                                   const BuildSettings& settings)
{
    const auto path = defListSavePath(chosen);
    const std::string text = formatDefList(list, settings);
    writeFileAtomically(path, text);
    return path;
}

EncodedDefList encodeDefListText(const std::string& text, TextEncoding wanted)
{
    if (wanted == TextEncoding::Windows1250) {
        Windows1250Text bytes = windows1250FromUtf8(text);
        if (bytes.replaced.empty() && isValidUtf8(text))
            return {std::move(bytes.bytes), TextEncoding::Windows1250, {}};
        // The first line holding what the code page cannot: a frame path or the DEF path.
        std::string line;
        for (std::size_t from = 0; from < text.size();) {
            const std::size_t end = std::min(text.find(kLineEnd, from), text.size());
            line = text.substr(from, end - from);
            const Windows1250Text converted = windows1250FromUtf8(line);
            if (!converted.replaced.empty() || !isValidUtf8(line))
                break;
            from = end + std::string_view(kLineEnd).size();
        }
        return {text, TextEncoding::Utf8,
                "saved as UTF-8, not Windows-1250 as the file was read: '" + line + "' cannot be written in Windows-1250"};
    }
    return {text, TextEncoding::Utf8, {}};
}

SavedDefList saveDefList(Project& project, const std::filesystem::path& chosen)
{
    const auto path = defListSavePath(chosen);
    Project saved = project;
    moveProjectFolder(saved, path.parent_path());
    const EncodedDefList encoded = encodeDefListText(formatDefList(saved.frames, saved.settings), project.fileEncoding);
    writeFileAtomically(path, encoded.bytes);
    saved.file = path;
    saved.fileEncoding = encoded.encoding;
    project = std::move(saved);
    return {path, encoded.warning};
}

} // namespace spritel
