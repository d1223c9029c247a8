#pragma once

#include "cli/build_options.h"
#include "cli/console.h"

#include <filesystem>
#include <vector>

namespace spritel::cli {

struct InitCommandOptions {
    std::filesystem::path output;     // the DefList to write
    std::vector<GroupSource> groups;  // --group N PATTERN...
    std::string tagsFile;             // --tags FILE: a group per tag instead
    SheetCutting cutting;             // --grid or --sheet-data: how pictures are cut into frames
    SettingOverrides overrides;       // the settings block: the window's start-up settings, then these
    bool force = false;               // replace an existing DefList
    bool quiet = false;
};

// `spritel init`: writes a DefList with a settings block for the frames the patterns find.
// Without --creature-type the groups keep the numbers given (creature type 14).
int runInitCommand(const InitCommandOptions& options, Console& console);

} // namespace spritel::cli
