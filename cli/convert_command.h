#pragma once

#include "cli/console.h"
#include "core/project.h"
#include "core/sheet_grid.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace spritel::cli {

struct ConvertCommandOptions {
    std::vector<std::filesystem::path> inputs;
    std::filesystem::path outputFolder;
    ColourSettings colours; // how true-colour inputs are mapped, as in a build
    std::optional<SheetGrid> grid; // --grid: each input is a sprite sheet cut into cells
    bool replaceExisting = false; // --force: a file standing under an output's name is replaced
    bool quiet = false;
};

// `spritel convert`: writes every input (with a grid, every cell of it) as a plain 8-bit BMP named
// after it in the output folder, true-colour inputs mapped onto one palette by the build's rules,
// so that artists can touch the frames up before building. All files are written, or on an error none is. A file already
// standing under an output's name is refused before anything is written, unless
// `replaceExisting`; then a regular file is replaced and a link is replaced itself.
int runConvertCommand(const ConvertCommandOptions& options, Console& console);

} // namespace spritel::cli
