/*
 * Turns a project into a BuildPlan, or throws at the first fault found. planBuild checks the type
 * choices and the list's shape first, then converts the numeric settings, then walks the list once
 * to lay out frames and groups, and last checks the output path against the files that walk
 * resolved. The order matters: later steps index and look up values without testing them again.
 */
#include "compile/build_plan.h"

#include "compile/def_path_confinement.h"
#include "core/error.h"
#include "core/frame_reference.h"
#include "core/integer_text.h"
#include "core/limits.h"
#include "core/output_file.h"
#include "core/same_file.h"

#include <set>
#include <system_error>

namespace spritel {

namespace {

// Accepts min up to count - 1: with min 0 and count 4, 3 passes and 4 throws "choose 0 to 3". A
// caller holding an inclusive maximum must pass it plus one, as for the creature type.
void checkItem(Setting setting, int item, int min, int count, const char* what)
{
    if (item < min || item >= count)
        throw SettingError(setting, std::string(what) + " " + std::to_string(item) + " does not exist (choose "
                                        + std::to_string(min) + " to " + std::to_string(count - 1) + ")");
}

// `why` says what makes the build read the setting.
std::int32_t wholeNumber(Setting setting, const std::string& text, bool positive, const char* what, const char* why)
{
    const auto value = parseInteger(text);
    if (!value || (positive && *value < 1))
        throw SettingError(setting, std::string(what) + " '" + text + "' is not a whole number"
                                        + (positive ? " of 1 or more" : "") + " (" + why + ")");
    return *value;
}

void checkShape(const FrameList& list)
{
    // Also stops an empty list before list[0] is read. compilePlan relies on this check too, since
    // it takes the first planned frame without testing for one.
    if (list.frameCount() == 0)
        throw Error("the frame list holds no frame, only separator entries");
    if (list[0].isSeparator())
        throw Error("the frame list starts with a separator entry: its first group would have no frame");
    // Messages count entries from 1: separators at indexes 2 and 3 are reported as entries 3 and
    // 4. A single separator at the end passes.
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i].isSeparator() && list[i - 1].isSeparator())
            throw Error("entries " + std::to_string(i) + " and " + std::to_string(i + 1)
                        + " are both separator entries: the group between them would have no frame");
}

// The build replaces its output whole, so it must not be one of the files it reads.
std::filesystem::path checkedOutput(const Project& project, const std::vector<PlannedFrame>& frames,
                                    PlannedOutput output)
{
    if (project.settings.defPath.empty())
        throw SettingError(Setting::DefPath, "no DEF file path given");
    if (output == PlannedOutput::FileInProjectFolder)
        checkDefPathStaysInProjectFolder(project);
    const auto path = project.resolve(project.settings.defPath);
    // Built once for the output path, then asked about each file the build reads.
    const SameFileTest isOutput(path);
    if (!project.file.empty() && isOutput(project.file))
        throw SettingError(Setting::DefPath, "the DEF file would replace the project's DefList; choose another DEF file");
    std::set<std::filesystem::path> looked; // a file listed again is the same file again
    // insert(...).second is false for a file seen before, so a bitmap used by entries 2 and 5 is
    // tested once, and the error names entry 2.
    for (const auto& frame : frames)
        if (looked.insert(frame.source.file).second && isOutput(frame.source.file))
            throw SettingError(Setting::DefPath, "the DEF file would replace the bitmap of entry "
                                                     + std::to_string(frame.position) + " (" + frame.entry
                                                     + "); choose another DEF file");
    return path;
}

} // namespace

BuildPlan planBuild(const Project& project, PlannedOutput output)
{
    const BuildSettings& settings = project.settings;
    const FrameList& list = project.frames;
    checkItem(Setting::FrameType, settings.frameType, 0, kFrameTypeCount, "frame type");
    checkItem(Setting::DefType, settings.defType, 0, kDefTypeCount, "DEF type");
    checkItem(Setting::CreatureType, settings.creatureType, kCreatureTypeMin, kCreatureTypeMax + 1, "creature type");
    checkShape(list);

    BuildPlan plan;
    // These lookups come after the range checks, so they get only existing types.
    plan.format = frameFormatOf(settings.frameType);
    plan.typeCode = defTypeCode(settings.defType);
    plan.shadow = settings.shadow;
    plan.border = settings.border;
    // The texts are parsed only when the fixed size is on, so a leftover bad value in an unused
    // field does not stop a build. Braced initialisers run left to right, so when both are bad the
    // width is reported.
    if (settings.fixedSize)
        plan.canvas = CanvasSize{
            wholeNumber(Setting::Width, settings.width, true, "canvas width", "the fixed canvas size is on"),
            wholeNumber(Setting::Height, settings.height, true, "canvas height", "the fixed canvas size is on")};
    if (plan.canvas && plan.format != FrameFormat::Raw) {
        try {
            checkCanvasSize(plan.canvas->width, plan.canvas->height);
        } catch (const Error& e) {
            // Rethrown so that the caller learns of a setting fault; it is filed under Width
            // whichever dimension failed.
            throw SettingError(Setting::Width, e.what());
        }
    }
    // For Raw the offsets keep their defaults and their texts are not parsed, even when switched
    // on. Zero and negative offsets are accepted here, unlike canvas sizes.
    if (plan.format != FrameFormat::Raw) {
        if (settings.offsetXOn)
            plan.offsets.x = wholeNumber(Setting::OffsetX, settings.offsetX, false, "X offset", "the X offset is on");
        if (settings.offsetYOn)
            plan.offsets.y = wholeNumber(Setting::OffsetY, settings.offsetY, false, "Y offset", "the Y offset is on");
    }

    // The open group. For the entries A, B, separator, C the groups become {first 0, count 2} and
    // {first 2, count 1}, and C is frame number 3 at position 4.
    PlannedGroup group;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        if (entry.isSeparator()) {
            // Never an empty group, because checkShape refused leading and doubled separators.
            plan.groups.push_back(group);
            group = PlannedGroup{0, plan.frames.size(), 0};
            continue;
        }
        PlannedFrame frame;
        // Taken before the push, so the first frame gets 1; the name below depends on it.
        frame.number = plan.frames.size() + 1;
        frame.position = i + 1;
        frame.entry = entry.text;
        frame.source = frameSource(project, entry.text);
        frame.checked = entry.checked;
        frame.name = frameName(frameNameSource(entry.text, frame.number), settings.nameMask);
        plan.frames.push_back(std::move(frame));
        ++group.frameCount;
    }
    // When the list ends with a separator, its last group was already stored and the fresh one has
    // no frames, so nothing is added twice.
    if (group.frameCount > 0) // the final separator entry the build appends
        plan.groups.push_back(group);

    // Needs the final group count, so it runs after the walk; the loop below expects one number
    // for each group.
    const auto numbers = groupNumbers(settings.creatureType, list.groupNumbers(), plan.groups.size());
    for (std::size_t g = 0; g < plan.groups.size(); ++g)
        plan.groups[g].number = numbers[g];

    // Comes last because it compares the path with the frame files resolved above. For a stream
    // plan.output stays empty, which def_build takes as no DEF file to protect from companions.
    if (output != PlannedOutput::Stream)
        plan.output = checkedOutput(project, plan.frames, output);
    return plan;
}

} // namespace spritel
