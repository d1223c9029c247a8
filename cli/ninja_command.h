#pragma once

#include "cli/console.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace spritel::cli {

struct NinjaCommandOptions {
    std::filesystem::path folder;              // searched for .h3l projects, subfolders too
    std::filesystem::path output = "build.ninja";
    std::string program;                       // the spritel that the rule runs; this one when empty
    bool quiet = false;
};

// A path as a Ninja build line reads it back as one word: "$", " " and ":" escaped with "$".
std::string ninjaPath(std::string_view path);

// `spritel ninja`: writes a Ninja file with one build statement per project (its DEF file as
// the project's settings block names it, or the project's path with ".def"), rebuilt when a
// project or one of its pictures changes (each build lists what it read, --print-inputs). A
// path the Ninja file cannot hold (a line break, "|") or a DEF path leaving its project's
// folder is refused, naming the project; on failure nothing is written.
int runNinjaCommand(const NinjaCommandOptions& options, Console& console);

} // namespace spritel::cli
