/*
 * Checks a project, counts what was found by severity and prints it as text or as one JSON object,
 * the exit code following from the errors. CheckCommandLine ties this to the command line: its
 * constructor registers the options, takeParsed() fills options_ from the parsed line, and run()
 * passes them to runCheckCommand(), so the calls must come in that order.
 */
#include "cli/check_command.h"

#include "cli/command.h"
#include "cli/diagnostics.h"
#include "cli/project_options.h"
#include "cli/exit_codes.h"
#include "cli/json_text.h"
#include "cli/project_check.h"
#include "core/ascii_text.h"
#include "core/file_io.h"
#include "core/printable_text.h"

#include <algorithm>

namespace spritel::cli {

int runCheckCommand(const BuildCommandOptions& options, Console& console)
{
    const std::string name = displayPath(options.project);
    const auto findings = checkProject(options);
    const auto errors = static_cast<std::size_t>(std::count_if(
        findings.begin(), findings.end(), [](const Finding& f) { return f.severity == Severity::Error; }));
    // Whatever is not an Error counts as a warning: 5 findings with 2 errors leave 3 warnings.
    const std::size_t warnings = findings.size() - errors;

    if (options.json) {
        std::vector<std::string> objects;
        for (const auto& finding : findings)
            objects.push_back(findingJson(finding));
        console.out << jsonBlock({jsonField("project", jsonString(name)), jsonField("errors", errors),
                                  jsonField("warnings", warnings), jsonField("findings", jsonArray(objects, "  "))})
                           + "\n";
    } else if (findings.empty()) {
        console.out << terminalText(name) << ": no problems found\n";
    } else {
        for (const auto& finding : findings)
            console.out << findingLine(finding, name, console.outColour);
        console.out << terminalText(name) << ": " << counted(errors, "error", "errors") << ", " << counted(warnings, "warning", "warnings")
                    << '\n';
    }
    // Warnings alone still exit with success, in both output forms.
    return errors > 0 ? kExitError : kExitSuccess;
}


namespace {

class CheckCommandLine final : public Command {
public:
    explicit CheckCommandLine(CLI::App& command) : command_(command)
    {
        addProjectOptions(command, line_, "The DEF file a build would write, checked as the build checks it",
                          "Print one JSON object on standard output instead of text");
        command.footer(namesForNumbers() + "\n"
                       + commandFooter("  spritel check walk.h3l\n"
                                       "  spritel check walk.h3l --frame-type map-object --json\n"));
    }

    void takeParsed() override { takeProjectOptions(command_, line_, options_); }
    int run(Console& console) override { return runCheckCommand(options_, console); }

private:
    // Kept because takeProjectOptions() needs the subcommand again after parsing; the CLI::App
    // must therefore outlive this object.
    CLI::App& command_;
    // Handed over for registration before parsing and read back afterwards, so it has to stay in
    // place between the two.
    ProjectLine line_;
    BuildCommandOptions options_;
};

} // namespace

std::unique_ptr<Command> setUpCheckCommand(CLI::App& command) { return std::make_unique<CheckCommandLine>(command); }

} // namespace spritel::cli
