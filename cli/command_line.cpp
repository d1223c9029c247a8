/*
 * Turns the argument list into one command and runs it. The first argument is looked up by name
 * before CLI11 parses anything, so that only the chosen command has to register its options.
 * Parsing and takeParsed() share one try block, which sends their errors to usageError(), while
 * help and version requests exit through CLI11. The command itself runs after that block, so its
 * own exceptions are not taken for usage errors.
 */
#include "cli/command_line.h"

#include "cli/command.h"
#include "cli/command_options.h"
#include "cli/exit_codes.h"
#include "cli/usage.h"
#include "core/closest_name.h"
#include "core/printable_text.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace spritel::cli {

namespace {

// The commands: each one's file registers its options and runs it.
struct CommandEntry {
    const char* name;
    const char* description;
    // Registers the options on the given subcommand and returns the object that later takes the
    // parsed values and runs.
    std::unique_ptr<Command> (*setUp)(CLI::App& command);
};

// The order here sets the index shared by `names` and `commands` in runSpritel(), and the order in
// which the commands are listed in messages.
constexpr CommandEntry kCommands[] = {
    {"build", "Build the DEF file that a DefList project (.h3l) describes, or that --group patterns find",
     setUpBuildCommand},
    {"check", "Report every problem of a DefList project, with its line, as a build would meet it", setUpCheckCommand},
    {"init", "Write a DefList project (with a settings block) for the frames that folders and globs find",
     setUpInitCommand},
    {"convert", "Write pictures as 8-bit BMPs, true-colour ones mapped onto one palette as a build would",
     setUpConvertCommand},
    {"preview", "Write one group of a DEF file as an animated GIF, or every group on a contact sheet",
     setUpPreviewCommand},
    {"inspect", "Check a DEF file and show its groups and frames", setUpInspectCommand},
    {"diff", "Show what differs between two DEF files (exit 0 same, 1 different, 2 trouble)", setUpDiffCommand},
    {"extract", "Take a DEF file apart into pictures and a DefList project that builds it again", setUpExtractCommand},
    {"ninja", "Write a Ninja file that builds every DefList project (.h3l) under a folder into its DEF file",
     setUpNinjaCommand},
    {"watch", "Build a project's DEF file, then again whenever the project or one of its frames changes",
     setUpWatchCommand},
};

std::string programFooter()
{
    return namesForNumbers()
           + "\nExamples:\n"
             "  spritel init -o walk.h3l --def-type creature --group 0 'walk*.bmp' --group 2 attack/\n"
             "  spritel build walk.h3l --shadow -o walk.def\n"
             "  spritel build --group 0 tiles/ --frame-type terrain -o tiles.def\n"
             "  spritel ninja mod/ -o build.ninja && ninja\n"
             "\n"
             "Exit codes: 0 success, 1 an error (the output is left as it was), 2 a usage error.\n"
             "Run 'spritel COMMAND --help' for the options of a command.\n";
}

int usageError(Console& console, const std::string& message, const CLI::App& command)
{
    // Only the top-level app has no parent; for a subcommand the hint names it, as in 'spritel
    // build --help'.
    const std::string help = command.get_parent() ? "spritel " + command.get_name() + " --help" : "spritel --help";
    console.err << terminalText(message) << "\nRun '" << help << "' for usage.\n";
    return kExitUsage;
}

} // namespace

int runSpritel(int argc, const char* const* argv, Console& console)
{
    CLI::App app("Spritel compiles lists of 256-colour BMP frames into DEF files.", "spritel");
    app.formatter(plainFormatter());
    // Options are -x and --name on every system: on Windows, "/path" is a path too.
    app.allow_windows_style_options(false);
    app.set_version_flag("-V,--version", std::string("spritel ") + SPRITEL_VERSION);
    app.set_help_flag("-h,--help", "Show this help and exit");
    // Zero subcommands are allowed so that options such as --version parse alone; a missing
    // command is reported below instead.
    app.require_subcommand(0, 1);
    app.footer(programFooter());

    // Only the command being run registers its options: the others would cost every start its
    // time for nothing. A usage error registers them all, to say which command takes an option.
    std::vector<std::string> names;
    // Declared after `app`, so the commands are destroyed first; they may hold references to its
    // subcommands, as the check command does.
    std::vector<std::pair<CLI::App*, std::unique_ptr<Command>>> commands;
    for (const CommandEntry& entry : kCommands) {
        CLI::App* command = app.add_subcommand(entry.name, entry.description);
        command->formatter(plainFormatter());
        commands.emplace_back(command, nullptr);
        names.emplace_back(entry.name);
    }
    // Creates a command on first use and returns the same object afterwards. Setting one up twice
    // would register its options twice, which CLI11 refuses with an exception.
    const auto setUp = [&](std::size_t index) {
        if (!commands[index].second)
            commands[index].second = kCommands[index].setUp(*commands[index].first);
        return commands[index].second.get();
    };
    std::string commandList;
    for (const auto& name : names)
        commandList += (commandList.empty() ? "" : ", ") + name;

    const std::string first = argc > 1 ? argv[1] : "";
    if (argc < 2)
        return usageError(console, "spritel: a command is required (commands: " + commandList + ")", app);
    // An empty first argument gets here too: first[0] is then the terminating null character, not
    // '-', and the name is not in the list. Arguments that begin with '-' are left for CLI11 to
    // judge.
    if (first[0] != '-' && std::find(names.begin(), names.end(), first) == names.end()) {
        std::string message = "spritel: unknown command '" + first + "'";
        if (const auto nearest = closestName(first, names))
            message += "; did you mean '" + *nearest + "'?";
        return usageError(console, message + " (commands: " + commandList + ")", app);
    }

    // The command being parsed, for the wording of its errors.
    const CLI::App* current = &app;
    Command* chosen = nullptr;
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (names[i] == first) {
            current = commands[i].first;
            chosen = setUp(i);
        }

    try {
        app.parse(argc, argv);
        // Reached when the first argument was an option and parsing accepted the line, so no
        // command was set up. Throwing here sends the case through the same usage error path and
        // keeps the null pointer from being used.
        if (!chosen)
            throw CLI::RequiredError("A subcommand");
        chosen->takeParsed();
    } catch (const CLI::ParseError& e) {
        // CLI11 reports help and version requests as exceptions too, told apart from real errors
        // by their success code.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
            return app.exit(e, console.out, console.err); // --help, --version
        // The command already set up is kept; the others register now, before usageMessage() looks
        // for the option's owner.
        for (std::size_t i = 0; i < commands.size(); ++i)
            setUp(i);
        return usageError(console, usageMessage(*current, e), *current);
    }
    // `chosen` cannot be null here, since the check in the try block would have thrown.
    return chosen->run(console);
}

} // namespace spritel::cli
