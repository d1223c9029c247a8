#pragma once

#include "cli/build_options.h"
#include "cli/console.h"

#include <filesystem>

namespace spritel::cli {

// `spritel build`: loads the project, applies the options, builds the DEF file, writes the
// depfile and prints the summary. Returns the exit code; errors are reported on console.err.
// `written`, when given, receives the DEF file written (unchanged when the build fails).
int runBuildCommand(const BuildCommandOptions& options, Console& console, std::filesystem::path* written = nullptr);

} // namespace spritel::cli
