#include "cli/build_command.h"

#include "cli/cli_reporter.h"
#include "cli/depfile.h"
#include "cli/exit_codes.h"
#include "cli/palette_report.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/frame_groups.h"
#include "core/group_names.h"
#include "deflist/deflist.h"
#include "deflist/settings_block.h"

#include <filesystem>

namespace spritel::cli {

namespace {

void markChecked(FrameList& list, const std::vector<PositionRange>& ranges)
{
    // Marks on separator entries and past the end of the list do nothing.
    for (const auto& range : ranges)
        for (std::size_t p = range.first; p <= range.last && p <= list.size(); ++p)
            if (!list[p - 1].isSeparator())
                list.setChecked(p - 1, true);
}

// Where the DEF goes without -o: the settings block's DEF path (taken from the project's folder),
// or for a project without settings block the project's own path with ".def".
void chooseOutput(Project& project, const DefListFile& file, const BuildCommandOptions& options)
{
    if (options.output && !options.writesToStandardOutput())
        project.settings.defPath = displayPath(std::filesystem::absolute(*options.output));
    else if (!file.content.settings && !options.fromGroups())
        project.settings.defPath = displayPath(std::filesystem::path(file.path).replace_extension(".def").filename());
}

// The option that gave a setting, when one did.
const char* optionOf(Setting setting, const BuildCommandOptions& options)
{
    const SettingOverrides& o = options.overrides;
    switch (setting) {
    case Setting::FrameType: return o.frameType ? "--frame-type" : nullptr;
    case Setting::DefType: return o.defType ? "--def-type" : nullptr;
    case Setting::CreatureType: return o.creatureType ? "--creature-type" : nullptr;
    case Setting::DefPath: return options.output ? "--output" : nullptr;
    case Setting::FixedSize:
    case Setting::Width:
    case Setting::Height: return o.size ? "--size" : nullptr;
    case Setting::OffsetXOn:
    case Setting::OffsetX: return o.offsetX ? "--offset-x" : nullptr;
    case Setting::OffsetYOn:
    case Setting::OffsetY: return o.offsetY ? "--offset-y" : nullptr;
    default: return nullptr;
    }
}

// A setting fault, named by where the setting came from: an option, or the project's line.
std::string settingMessage(const SettingError& e, const std::string& name, const DefListFile& file,
                           const BuildCommandOptions& options)
{
    if (const char* option = optionOf(e.setting(), options))
        return std::string(option) + ": " + e.what();
    if (file.content.settings)
        return name + ": line " + std::to_string(settingsBlockLine(e.setting())) + ": " + e.what();
    return name + ": " + e.what();
}

std::string plural(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

int fail(Console& console, const std::string& message)
{
    console.err << "spritel: error: " << message << '\n';
    return kExitError;
}

// The project to build: a DefList read from disk, or frames found by --group patterns.
struct Source {
    DefListFile file;     // the DefList; its path is empty for --group
    std::string name;     // names the project in messages
};

} // namespace

int runBuildCommand(const BuildCommandOptions& options, Console& console)
{
    Source source;
    DefListFile& file = source.file;
    Project project;
    try {
        if (options.fromGroups()) {
            // No DefList: the window's start-up settings, numbered as the groups say.
            project.frames = frameListFromGroups(options.groups);
            project.settings.creatureType = kOwnNumbersCreatureType;
            source.name = "--group";
        } else {
            file = readDefList(options.project, options.listKind);
            project = projectFromDefList(file);
            source.name = displayPath(file.path);
        }
        project.colours = options.colours;
        project.colours.warnAboutPalettes = true; // the palette check, when on, may also stop the build
        project.options.shareIdenticalRecords = options.shareFrames;
        project.options.threads = options.threads;
        applyOverrides(project.settings, options.overrides);
        chooseOutput(project, file, options);
        markChecked(project.frames, options.checked);
    } catch (const std::exception& e) { // Error, and what the file system or memory may throw
        return fail(console, e.what());
    }

    BuildOutputs outputs;
    if (options.writesToStandardOutput())
        outputs.stream = [&](std::span<const std::uint8_t> bytes) {
            console.out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            console.out.flush();
        };
    if (options.depfile)
        outputs.companions.push_back({*options.depfile, [&](const BuildResult& result) {
                                          std::vector<std::filesystem::path> inputs;
                                          if (!options.fromGroups())
                                              inputs.push_back(file.path);
                                          inputs.insert(inputs.end(), result.inputs.begin(), result.inputs.end());
                                          return depfileText(options.output.value_or(result.output), inputs);
                                      }});

    const std::string& projectName = source.name;
    CliReporter reporter(console, console.errIsTerminal && !options.quiet, options.yes);
    BuildResult result;
    try {
        result = buildDef(project, reporter, outputs);
    } catch (const SettingError& e) {
        reporter.clear();
        return fail(console, settingMessage(e, source.name, file, options));
    } catch (const std::exception& e) {
        reporter.clear();
        return fail(console, projectName + ": " + e.what());
    }
    reporter.clear();

    switch (result.outcome) {
    case BuildOutcome::Built:
        break;
    case BuildOutcome::EmptyList:
        return fail(console, projectName + ": the project holds no frame entries; nothing written");
    case BuildOutcome::Cancelled:
        return fail(console, projectName
                        + ": frames have another palette than the first frame; nothing written (--yes builds anyway)");
    case BuildOutcome::NoTypeChosen:
        return fail(console, projectName + ": no frame type or DEF type chosen; nothing written");
    }

    if (!options.quiet) {
        // With the DEF on standard output, the summary goes to the error stream.
        std::ostream& summary = options.writesToStandardOutput() ? console.err : console.out;
        const std::string where = options.writesToStandardOutput() ? "standard output" : displayPath(options.output.value_or(result.output));
        summary << "wrote " << where << ": " << plural(result.groupCount, "group", "groups") << ", "
                << plural(result.frameCount, "frame", "frames") << ", " << plural(result.fileSize, "byte", "bytes") << '\n';
        if (result.mapping.frames > 0)
            summary << mappingSummaryText(result.mapping) << '\n';
    }
    return kExitSuccess;
}

} // namespace spritel::cli
