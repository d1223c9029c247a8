#pragma once

#include "cli/console.h"
#include "extract/def_extraction.h"

#include <filesystem>

namespace spritel::cli {

struct ExtractCommandOptions {
    std::filesystem::path def;
    std::filesystem::path outputFolder; // created when missing
    ExtractionOptions extraction; // --format, --force, --pictures-only
    bool quiet = false;
};

// `spritel extract`: takes a DEF file apart into pictures and a DefList project that rebuilds it,
// then prints what it wrote and the command that builds the DEF again. A DEF that does not decode
// cleanly is an error naming the first fault's byte offset, and nothing is written.
int runExtractCommand(const ExtractCommandOptions& options, Console& console);

} // namespace spritel::cli
