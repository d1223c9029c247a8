/*
 * Reads a DefList into a Project, picks where its DEF file goes and checks the settings a build
 * will use. loadProject() comes first, as the other two work from its result. A fault in a setting
 * is thrown as an Error naming the project file and the settings line, whose number is the value
 * of the SettingsLine enumerator.
 */
#include "cli/project.h"

#include "core/error.h"
#include "core/file_io.h"
#include "core/integer_text.h"
#include "deflist/settings_block.h"

namespace spritel::cli {

namespace {

[[noreturn]] void lineError(const Project& project, SettingsLine line, const std::string& what)
{
    throw Error(displayPath(project.file) + ": line " + std::to_string(static_cast<std::size_t>(line)) + ": " + what);
}

void checkItem(const Project& project, SettingsLine line, int item, int min, int max, const char* what)
{
    if (item < min || item > max)
        lineError(project, line,
                  std::string(what) + " " + std::to_string(item) + " is not an item of the list (" + std::to_string(min)
                      + " to " + std::to_string(max) + ")");
}

// `why` tells which line makes the build read this one.
void checkWholeNumber(const Project& project, SettingsLine line, const std::string& text, bool positive,
                      const char* what, const char* why)
{
    // `positive` adds the lower bound: a width of "0" is refused, while an offset only has to be a
    // whole number.
    const auto value = parseInteger(text);
    if (!value || (positive && *value < 1))
        lineError(project, line,
                  std::string(what) + " '" + text + "' is not a whole number" + (positive ? " of 1 or more" : "") + " ("
                      + why + ")");
}

} // namespace

Project loadProject(const std::filesystem::path& file, std::optional<DefListKind> kind)
{
    const Bytes data = readFile(file);
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    Project project;
    project.file = file;
    // value_or() takes a ready value, so detection runs even when a kind is given; its answer is
    // then dropped.
    project.kind = kind.value_or(detectDefListKind(text));
    project.content = parseDefList(text, project.kind, displayPath(file));
    return project;
}

std::filesystem::path defaultOutput(const Project& project)
{
    if (!project.content.settings) {
        auto path = project.file;
        path.replace_extension(".def");
        return path;
    }
    const std::string& defPath = project.content.settings->defPath;
    if (defPath.empty())
        lineError(project, SettingsLine::DefPath, "no DEF file path; give one with --output");
    // units/walk.h3l naming defs/walk.def gives units/defs/walk.def.
    return project.folder() / pathFromText(defPath);
}

// The values are read from `s`, which may hold options in place of the block's own; `project` only
// tells whether there is a block and names the file.
void checkProjectSettings(const BuildSettings& s, const Project& project)
{
    // Without a block there is no settings line to blame.
    if (!project.content.settings)
        return;
    checkItem(project, SettingsLine::FrameType, s.frameType, 0, kFrameTypeCount - 1, "frame type");
    checkItem(project, SettingsLine::DefType, s.defType, 0, kDefTypeCount - 1, "DEF type");
    checkItem(project, SettingsLine::CreatureType, s.creatureType, kCreatureTypeMin, kCreatureTypeMax, "creature type");
    if (s.fixedSize) {
        checkWholeNumber(project, SettingsLine::Width, s.width, true, "canvas width", "line 6 fixes the size");
        checkWholeNumber(project, SettingsLine::Height, s.height, true, "canvas height", "line 6 fixes the size");
    }
    // The text of a size or an offset that is switched off is not looked at, so a block may hold
    // anything there.
    const bool usesOffsets = s.frameType == 0 || s.frameType == 2; // the raw frame types have none
    if (usesOffsets && s.offsetXOn)
        checkWholeNumber(project, SettingsLine::OffsetX, s.offsetX, false, "X offset", "line 12 turns it on");
    if (usesOffsets && s.offsetYOn)
        checkWholeNumber(project, SettingsLine::OffsetY, s.offsetY, false, "Y offset", "line 13 turns it on");
}

} // namespace spritel::cli
