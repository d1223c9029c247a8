#pragma once

#include "cli/console.h"

#include <memory>

namespace CLI {
class App;
}

namespace spritel::cli {

// One command of `spritel` as the command line sees it. Its set-up function (in the command's own
// file) registers its options and help on its subcommand; after parsing, takeParsed() checks what
// CLI11 cannot check and turns the texts into the command's options (CLI::ValidationError for a
// usage error); then run() runs it.
class Command {
public:
    virtual ~Command() = default;
    virtual void takeParsed() {}
    virtual int run(Console& console) = 0;
};

std::unique_ptr<Command> setUpBuildCommand(CLI::App& command);
std::unique_ptr<Command> setUpCheckCommand(CLI::App& command);
std::unique_ptr<Command> setUpInitCommand(CLI::App& command);
std::unique_ptr<Command> setUpConvertCommand(CLI::App& command);
std::unique_ptr<Command> setUpPreviewCommand(CLI::App& command);
std::unique_ptr<Command> setUpInspectCommand(CLI::App& command);
std::unique_ptr<Command> setUpDiffCommand(CLI::App& command);
std::unique_ptr<Command> setUpExtractCommand(CLI::App& command);
std::unique_ptr<Command> setUpNinjaCommand(CLI::App& command);
std::unique_ptr<Command> setUpWatchCommand(CLI::App& command);

} // namespace spritel::cli
