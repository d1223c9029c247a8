#pragma once

#include "cli/setting_options.h"
#include "core/frame_groups.h"
#include "core/list_positions.h"
#include "core/project.h"
#include "core/settings.h"
#include "deflist/deflist.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace spritel::cli {

struct BuildCommandOptions {
    std::filesystem::path project;            // the DefList; unused when `groups` is given
    std::vector<GroupSource> groups;          // --group N PATTERN...: frames without a DefList
    std::optional<DefListKind> listKind;      // --list-kind; detected when absent
    std::optional<std::filesystem::path> output;
    std::optional<std::filesystem::path> depfile;
    std::vector<PositionRange> checked;       // --check
    SettingOverrides overrides;
    ColourSettings colours;                   // --palette, --quantize, --dither, --shadow-from-alpha
    bool yes = false;
    bool quiet = false;
    bool shareFrames = false;                 // --share-frames: identical records written once
    bool json = false;                        // --json: the summary and warnings as one JSON object
    bool printInputs = false;                 // --print-inputs: a line per file read, for Ninja
    unsigned threads = 0;                     // -j: threads that encode frames; 0 one per core

    bool fromGroups() const { return !groups.empty(); }
    // "-o -": the DEF goes to standard output.
    bool writesToStandardOutput() const { return output && *output == "-"; }
};

// Readers of option values. Each throws std::invalid_argument with a message that says what is
// wrong with the text.
using spritel::parseCanvasSize; // "450x400", both >= 1 (core/setting_options.h)
using spritel::parseOffset;     // an integer, or "auto" for none
unsigned parseThreadCount(std::string_view text);               // 1 to kMaxThreads

inline constexpr unsigned kMaxThreads = 1024;

} // namespace spritel::cli
