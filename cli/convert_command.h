#pragma once

#include "cli/console.h"
#include "core/project.h"

#include <filesystem>
#include <vector>

namespace spritel::cli {

struct ConvertCommandOptions {
    std::vector<std::filesystem::path> inputs;
    std::filesystem::path outputFolder;
    ColourSettings colours; // how true-colour inputs are mapped, as in a build
    bool quiet = false;
};

// `spritel convert`: writes every input as a plain 8-bit BMP named after it in the output folder,
// true-colour inputs mapped onto one palette by the build's rules, so that artists can touch the
// frames up before building. All files are written, or on an error none is.
int runConvertCommand(const ConvertCommandOptions& options, Console& console);

} // namespace spritel::cli
