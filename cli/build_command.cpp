#include "cli/build_command.h"

#include "cli/cli_reporter.h"
#include "cli/depfile.h"
#include "cli/diagnostics.h"
#include "cli/exit_codes.h"
#include "cli/json_text.h"
#include "cli/palette_report.h"
#include "cli/project_check.h"
#include "core/ascii_text.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/printable_text.h"
#include "deflist/deflist.h"
#include "deflist/settings_block.h"

#include <filesystem>

namespace spritel::cli {

namespace {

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

// Every file the DEF was built from: the DefList, then the frames.
std::vector<std::filesystem::path> inputsOf(const DefListFile& file, const BuildCommandOptions& options,
                                            const BuildResult& result)
{
    std::vector<std::filesystem::path> inputs;
    if (!options.fromGroups())
        inputs.push_back(file.path);
    inputs.insert(inputs.end(), result.inputs.begin(), result.inputs.end());
    return inputs;
}

int fail(Console& console, const std::string& message)
{
    console.err << errorLine(message, console.errColour);
    return kExitError;
}

// What --json prints: what was written, from what, and every warning.
std::string buildJson(const BuildResult& result, const std::string& output, const std::vector<Finding>& warnings,
                      const std::vector<std::string>& paletteWarnings)
{
    std::vector<std::string> inputs;
    for (const auto& input : result.inputs)
        inputs.push_back(jsonString(displayPath(input)));
    std::vector<std::string> objects;
    for (const auto& warning : warnings)
        objects.push_back(findingJson(warning));
    for (const auto& text : paletteWarnings)
        objects.push_back(findingJson({Severity::Warning, 0, text}));
    return jsonBlock({jsonField("output", jsonString(output)), jsonField("size", result.fileSize),
                      jsonField("groups", result.groupCount), jsonField("frames", result.frameCount),
                      jsonField("inputs", jsonInlineArray(inputs)), jsonField("warnings", jsonArray(objects, "  "))})
        + "\n";
}

} // namespace

int runBuildCommand(const BuildCommandOptions& options, Console& console)
{
    DefListFile file;
    Project project;
    std::string projectName; // names the project in messages
    std::vector<Finding> warnings;
    bool defPathInProjectFolder = false;
    try {
        LoadedProject loaded = loadProject(options);
        const LintInput input = lintInput(loaded, options);
        defPathInProjectFolder = input.output == PlannedOutput::FileInProjectFolder;
        // The build would stop at the first of them, without the DefList's line.
        if (const auto missing = missingFrameFiles(input); !missing.empty()) {
            for (const auto& finding : missing)
                console.err << findingLine(finding, loaded.name, console.errColour);
            return kExitError;
        }
        // Errors stop the build below, with its own message; warnings are told first.
        for (auto& finding : lintProject(input))
            if (finding.severity == Severity::Warning)
                warnings.push_back(std::move(finding));
        file = std::move(loaded.file);
        project = std::move(loaded.project);
        projectName = std::move(loaded.name);
    } catch (const NotADefListError& e) {
        return fail(console, notAProjectMessage(e, displayPath(options.project)));
    } catch (const std::exception& e) { // Error, and what the file system or memory may throw
        return fail(console, failureMessage(e, options.fromGroups() ? "--group" : displayPath(options.project)));
    }
    if (!options.quiet && !options.json)
        for (const auto& warning : warnings)
            console.err << findingLine(warning, projectName, console.errColour);

    BuildOutputs outputs;
    outputs.defPathInProjectFolder = defPathInProjectFolder;
    if (options.writesToStandardOutput()) {
        useBinaryStandardOutput();
        outputs.stream = [&](std::span<const std::uint8_t> bytes) {
            console.out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            console.out.flush();
        };
    }
    if (options.depfile)
        outputs.companions.push_back({*options.depfile, "the dependency file", [&](const BuildResult& result) {
                                          return depfileText(options.output.value_or(result.output),
                                                             inputsOf(file, options, result));
                                      }});

    CliReporter reporter(console, console.errIsTerminal && !options.quiet && !options.json, options.yes);
    std::vector<std::string> paletteWarnings;
    if (options.json)
        reporter.collectWarnings(&paletteWarnings);
    BuildResult result;
    try {
        result = buildDef(project, reporter, outputs);
    } catch (const SettingError& e) {
        reporter.clear();
        return fail(console, settingMessage(e, projectName, file, options));
    } catch (const std::exception& e) {
        reporter.clear();
        return fail(console, projectName + ": " + exceptionText(e));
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
    case BuildOutcome::Stopped:
        return fail(console, projectName + ": the build was stopped; nothing written");
    }

    if (options.json) {
        const std::string where = options.writesToStandardOutput() ? "-" : displayPath(options.output.value_or(result.output));
        console.out << buildJson(result, where, warnings, paletteWarnings);
    } else if (!options.quiet) {
        // With the DEF on standard output, the summary goes to the error stream.
        std::ostream& summary = options.writesToStandardOutput() ? console.err : console.out;
        const std::string where = options.writesToStandardOutput() ? "standard output" : displayPath(options.output.value_or(result.output));
        summary << "wrote " << terminalText(where) << ": " << counted(result.groupCount, "group", "groups") << ", "
                << counted(result.frameCount, "frame", "frames") << ", " << counted(result.fileSize, "byte", "bytes") << '\n';
        if (result.mapping.frames > 0)
            summary << mappingSummaryText(result.mapping) << '\n';
    }
    if (options.printInputs)
        console.out << inputLines(inputsOf(file, options, result), console.outIsTerminal);
    return kExitSuccess;
}

} // namespace spritel::cli
