#pragma once

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

namespace spritel::cli {

// Help pages without CLI11's decorations: an option shows its names and its value's shape, no
// "{false}", defaults, "REQUIRED" or "Excludes:".
std::shared_ptr<CLI::Formatter> plainFormatter();

// The wording of every usage error: "spritel COMMAND: OPTION: what is wrong", with a suggestion
// for a misspelt name. `command` is the subcommand being parsed, or the program itself.
std::string usageMessage(const CLI::App& command, const CLI::Error& error);

// The same for an argument that no option or position takes ("--shaodw", a second file).
std::string unexpectedArgumentMessage(const CLI::App& command, const std::string& argument);

// "spritel build: MESSAGE" (or "spritel: MESSAGE" for the program itself).
std::string usagePrefix(const CLI::App& command);

} // namespace spritel::cli
