#pragma once

#include "cli/console.h"

#include <filesystem>

namespace spritel::cli {

struct DiffCommandOptions {
    std::filesystem::path a;
    std::filesystem::path b;
    bool json = false;
    std::filesystem::path sheet; // empty: no sheet
};

// `spritel diff`: what differs between two DEF files, as text or JSON, and with a sheet the
// frames whose pixels differ drawn side by side. Returns 0 when the files do not differ, 1 when
// they do, 2 when either cannot be read or the sheet cannot be written (reported as the other
// commands report errors), as cmp and diff do.
int runDiffCommand(const DiffCommandOptions& options, Console& console);

} // namespace spritel::cli
