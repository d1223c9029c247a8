#pragma once

#include "cli/build_options.h"
#include "cli/console.h"

namespace spritel::cli {

// `spritel check PROJECT`: every problem of the project that `spritel build` with the same
// options would meet or pass over, with its DefList line, on standard output ("no problems found"
// when there are none), or as one JSON object with --json. Exit 1 when there is an error, else 0.
int runCheckCommand(const BuildCommandOptions& options, Console& console);

} // namespace spritel::cli
