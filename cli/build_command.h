#pragma once

#include "cli/build_options.h"
#include "cli/console.h"

namespace spritel::cli {

// `spritel build`: loads the project, applies the options, builds the DEF file, writes the
// depfile and prints the summary. Returns the exit code; errors are reported on console.err.
int runBuildCommand(const BuildCommandOptions& options, Console& console);

} // namespace spritel::cli
