/*
 * Reads the outline of a DEF file and prints it as text or JSON. The command object holds only the
 * file name and the --json flag, and runInspectCommand turns an exception into an exit code
 * through reportDefFileError.
 */
#include "cli/inspect_command.h"

#include "cli/command.h"
#include "cli/command_options.h"

#include "cli/def_file_errors.h"
#include "cli/def_report.h"
#include "cli/exit_codes.h"
#include "decode/def_reader.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/printable_text.h"

namespace spritel::cli {

int runInspectCommand(const std::filesystem::path& file, bool json, Console& console)
{
    const std::string name = displayPath(file);
    try {
        const DefOutline info = outlineDefFile(file);
        // The report is a complete string before it reaches the stream, so a file that fails to
        // read leaves no partial report behind. Only the text form takes the name through
        // terminalText.
        console.out << (json ? defReportJson(info, name) : defReportText(info, terminalText(name)));
        return kExitSuccess;
    } catch (...) {
        return reportDefFileError(console, name);
    }
}


namespace {

class InspectCommandLine final : public Command {
public:
    explicit InspectCommandLine(CLI::App& command)
    {
        command.add_option("file", file_, "The DEF file")->required()->type_name("FILE");
        command.add_flag("--json", json_, "Print JSON instead of text");
        command.footer(commandFooter("  spritel inspect walk.def\n  spritel inspect walk.def --json\n"));
    }

    // The single path is converted here, so this command needs no takeParsed() of its own.
    int run(Console& console) override { return runInspectCommand(pathFromText(file_), json_, console); }

private:
    std::string file_;
    bool json_ = false;
};

} // namespace

std::unique_ptr<Command> setUpInspectCommand(CLI::App& command) { return std::make_unique<InspectCommandLine>(command); }

} // namespace spritel::cli
