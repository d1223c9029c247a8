/*
 * Carries out the build command, from its command-line options to the written DEF and the report
 * on it. setUpBuildCommand creates a BuildCommandLine, which declares the options on the CLI11
 * app; after parsing, takeParsed must fill options_ before run passes them to runBuildCommand.
 * That function loads and lints the project, prepares the outputs, calls buildDef and then prints
 * a summary or JSON. Failures it catches become a message on the error stream and kExitError.
 * Standard output can carry the DEF itself, so takeParsed refuses options that would mix other
 * output into it.
 */
#include "cli/build_command.h"

#include "cli/cli_reporter.h"
#include "cli/command.h"
#include "cli/project_options.h"
#include "cli/depfile.h"
#include "cli/diagnostics.h"
#include "cli/exit_codes.h"
#include "cli/json_text.h"
#include "cli/palette_report.h"
#include "cli/project_check.h"
#include "core/ascii_text.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/file_pattern.h"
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
    // A null result means that no option set the value, so the fault is worded for the project
    // instead, depending on whether the DefList has a settings block.
    if (const char* option = optionOf(e.setting(), options))
        return std::string(option) + ": " + e.what();
    return settingFaultMessage(e, name, file.content.settings.has_value());
}

// Every file the DEF was built from: the DefList, then the frames.
std::vector<std::filesystem::path> inputsOf(const DefListFile& file, const BuildCommandOptions& options,
                                            const BuildResult& result)
{
    // A --group build has no DefList, so its list holds only what the build reports.
    std::vector<std::filesystem::path> inputs;
    if (!options.fromGroups())
        inputs.push_back(file.path);
    inputs.insert(inputs.end(), result.inputs.begin(), result.inputs.end());
    return inputs;
}

// Returns the exit status so that callers can report and leave in one statement.
int fail(Console& console, const std::string& message)
{
    console.err << errorLine(message, console.errColour);
    return kExitError;
}

// What --json prints: what was written, from what, and every warning.
std::string buildJson(const BuildResult& result, const std::string& output, const std::vector<Finding>& warnings,
                      const std::vector<std::string>& paletteWarnings)
{
    // These are the build's own inputs; the DefList's path is not added here as inputsOf does.
    std::vector<std::string> inputs;
    for (const auto& input : result.inputs)
        inputs.push_back(jsonString(displayPath(input)));
    std::vector<std::string> objects;
    for (const auto& warning : warnings)
        objects.push_back(findingJson(warning));
    // Palette warnings arrive as bare text; wrapping each in a Finding gives them the same JSON
    // shape as the lint warnings, which come first in the array.
    for (const auto& text : paletteWarnings)
        objects.push_back(findingJson({Severity::Warning, 0, text}));
    return jsonBlock({jsonField("output", jsonString(output)), jsonField("size", result.fileSize),
                      jsonField("groups", result.groupCount), jsonField("frames", result.frameCount),
                      jsonField("inputs", jsonInlineArray(inputs)), jsonField("warnings", jsonArray(objects, "  "))})
        + "\n";
}

} // namespace

// written may be null. It is set only when the build succeeds, so a caller must check the returned
// status before using it.
int runBuildCommand(const BuildCommandOptions& options, Console& console, std::filesystem::path* written)
{
    // Declared outside the try block because the build, its error messages and the dependency file
    // still need them after loading.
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
            // Prints every finding before leaving, so that one run shows all the missing frames.
            for (const auto& finding : missing)
                console.err << findingLine(finding, loaded.name, console.errColour);
            return kExitError;
        }
        // Errors stop the build below, with its own message; warnings are told first.
        for (auto& finding : lintProject(input))
            if (finding.severity == Severity::Warning)
                warnings.push_back(std::move(finding));
        // Moved out only now that linting is done: the lint input was made from loaded, and the
        // messages above use its name.
        file = std::move(loaded.file);
        project = std::move(loaded.project);
        projectName = std::move(loaded.name);
    } catch (const NotADefListError& e) {
        // Caught apart from the general case below so that a file that is no DefList gets its own
        // wording.
        return fail(console, notAProjectMessage(e, displayPath(options.project)));
    } catch (const std::exception& e) { // Error, and what the file system or memory may throw
        // A --group build has no project file to name, so the option stands in for it.
        return fail(console, failureMessage(e, options.fromGroups() ? "--group" : displayPath(options.project)));
    }
    // With --json the warnings go into the JSON object instead; with --quiet alone they are not
    // shown.
    if (!options.quiet && !options.json)
        for (const auto& warning : warnings)
            console.err << findingLine(warning, projectName, console.errColour);

    BuildOutputs outputs;
    outputs.defPathInProjectFolder = defPathInProjectFolder;
    if (options.writesToStandardOutput()) {
        // Switched before the first byte is written: on Windows a text-mode stream would write
        // each 0x0A byte of the DEF as two bytes.
        useBinaryStandardOutput();
        outputs.stream = [&](std::span<const std::uint8_t> bytes) {
            console.out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            console.out.flush();
        };
    }
    // The text is made by a callback because the inputs, and without -o the DEF's path, are known
    // only from the build's result. The callback holds file and options by reference, so both must
    // stay alive and unmoved until buildDef returns.
    if (options.depfile)
        outputs.companions.push_back({*options.depfile, "the dependency file", [&](const BuildResult& result) {
                                          return depfileText(options.output.value_or(result.output),
                                                             inputsOf(file, options, result));
                                      }});

    // Progress is asked for only when the error stream is a terminal, so logs and pipes do not
    // receive it.
    CliReporter reporter(console, console.errIsTerminal && !options.quiet && !options.json, options.yes);
    std::vector<std::string> paletteWarnings;
    // Must be set before buildDef runs, so that palette warnings are gathered for the JSON object.
    if (options.json)
        reporter.collectWarnings(&paletteWarnings);
    BuildResult result;
    try {
        result = buildDef(project, reporter, outputs);
    } catch (const SettingError& e) {
        // Each way out of the build clears the reporter before anything else is printed, so a
        // message does not run into the progress line.
        reporter.clear();
        return fail(console, settingMessage(e, projectName, file, options));
    } catch (const std::exception& e) {
        reporter.clear();
        return fail(console, projectName + ": " + exceptionText(e));
    }
    reporter.clear();

    // Only a cancelled build gets the hint about --yes, since that option does not help with the
    // other outcomes.
    if (result.outcome == BuildOutcome::Cancelled)
        return fail(console, projectName + ": " + buildOutcomeText(result.outcome) + " (--yes builds anyway)");
    if (result.outcome != BuildOutcome::Built)
        return fail(console, projectName + ": " + buildOutcomeText(result.outcome));

    if (options.json) {
        // Without -o the path is the one the build chose, result.output.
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
    // Printed even with --quiet. Standard output is free for these lines because takeParsed
    // refuses --print-inputs together with --json or -o -.
    if (options.printInputs)
        console.out << inputLines(inputsOf(file, options, result), console.outIsTerminal);
    if (written)
        *written = options.output.value_or(result.output);
    return kExitSuccess;
}


namespace {

// The DEF a --group build writes without -o: named after the folder its first pattern looks in
// (the fixed part before any wildcard; the current folder for a pattern without a folder), in
// the current folder.
std::filesystem::path defaultGroupOutput(const std::vector<GroupSource>& groups)
{
    // Needs at least one group with at least one pattern; front() on an empty vector is undefined.
    const std::string& pattern = groups.front().patterns.front();
    std::error_code error;
    std::filesystem::path folder;
    if (hasWildcard(pattern)) {
        const std::string fixed = pattern.substr(0, pattern.find_first_of("*?["));
        folder = pathFromText(fixed.substr(0, fixed.find_last_of("/\\") + 1)); // "knight/" of "knight/walk*.bmp"
    } else if (std::filesystem::is_directory(pathFromText(pattern), error)) {
        // A pattern that is itself a folder names the DEF, so "tiles/" gives tiles.def. The
        // error_code overload makes a path that does not exist count as no folder instead of
        // throwing.
        folder = pathFromText(pattern);
    } else {
        folder = pathFromText(pattern).parent_path();
    }
    const auto absolute = std::filesystem::absolute(folder.empty() ? std::filesystem::path(".") : folder, error).lexically_normal();
    // A path ending in a slash has no filename, so the name comes from its parent: "/work/knight/"
    // gives "knight". The root folder leaves an empty name and falls back to "frames".
    std::string name = displayPath(absolute.has_filename() ? absolute.filename() : absolute.parent_path().filename());
    if (error || name.empty() || name == "." || name == "..")
        name = "frames";
    return pathFromText(name + ".def");
}

// CLI11 keeps references to the members bound in the constructor and writes to them while parsing,
// so the object must neither move nor be destroyed before parsing ends; make_unique gives it a
// fixed address. The app must outlive it as well.
class BuildCommandLine final : public Command {
public:
    explicit BuildCommandLine(CLI::App& command) : command_(command)
    {
        addProjectOptions(command, line_,
                          "The DEF file to write, - for standard output (default: the project's DEF path taken from "
                          "the project's folder; for a project without settings its own name with .def; with "
                          "--group the first pattern's folder name with .def)",
                          "Print one JSON object on standard output instead of text");
        command.add_option("--depfile", depfile_, "Also write a make-style dependency file listing the DEF's inputs")
            ->type_name("FILE");
        command.add_flag("-y,--yes", options_.yes, "Build even after palette warnings (without it they stop the build)");
        command.add_flag("-q,--quiet", options_.quiet, "No progress line and no summary");
        command.add_flag("--share-frames", options_.shareFrames,
                         "Frames whose encoded records are the same share one record in the DEF file");
        command.add_flag("--print-inputs", options_.printInputs,
                         "Print 'spritel reads: FILE' on standard output for every file the DEF was built from "
                         "(Ninja's deps = msvc reads them; any file name fits on such a line)");
        // Kept as text: the check refuses a bad count during parsing, and takeParsed converts the
        // accepted text afterwards.
        command.add_option("-j,--jobs", threads_, "Read and encode frames on N threads (default: one per core)")
            ->check(readerCheck(parseThreadCount))
            ->type_name("N");
        command.footer(namesForNumbers() + "\n"
                       + commandFooter("  spritel build walk.h3l --shadow -o walk.def\n"
                                       "  spritel build --group 0 tiles/ --frame-type terrain   (writes tiles.def)\n"));
    }

    void takeParsed() override
    {
        // Must come first, as the checks below read the output and JSON settings that it fills in.
        takeProjectOptions(command_, line_, options_);
        // These conflicts are thrown as CLI11 validation errors, before any project is loaded or
        // file written.
        if (options_.writesToStandardOutput() && command_.count("--depfile"))
            throw CLI::ValidationError("--depfile", "a dependency file needs a DEF file, not standard output (-o -)");
        if (options_.writesToStandardOutput() && options_.printInputs)
            throw CLI::ValidationError("--print-inputs", "the input lines and the DEF file cannot both go to standard output (-o -)");
        if (options_.printInputs && options_.json)
            throw CLI::ValidationError("--print-inputs", "the input lines and the JSON summary cannot both go to standard output");
        if (options_.writesToStandardOutput() && options_.json)
            throw CLI::ValidationError("--json", "the JSON summary and the DEF file cannot both go to standard output (-o -)");
        // Runs after the checks and only without -o, so a --group build always reaches
        // runBuildCommand with an output path.
        if (options_.fromGroups() && !options_.output)
            options_.output = defaultGroupOutput(options_.groups);
        if (command_.count("--depfile"))
            options_.depfile = pathFromText(depfile_);
        // Without --jobs the default in options_ stays untouched; parsing the empty text is
        // avoided.
        if (command_.count("--jobs"))
            options_.threads = parseThreadCount(threads_);
    }

    int run(Console& console) override { return runBuildCommand(options_, console); }

private:
    CLI::App& command_;
    ProjectLine line_;
    std::string depfile_;
    std::string threads_;
    BuildCommandOptions options_;
};

} // namespace

std::unique_ptr<Command> setUpBuildCommand(CLI::App& command) { return std::make_unique<BuildCommandLine>(command); }

} // namespace spritel::cli
