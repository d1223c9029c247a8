#pragma once

#include "cli/build_options.h"
#include "cli/console.h"

namespace spritel::cli {

struct WatchCommandOptions {
    BuildCommandOptions build;
    bool preview = false; // --preview: the DEF viewer window shows each new DEF
};

// `spritel watch`: builds as `spritel build` does, then again whenever the project or any file
// it reads changes, until it is stopped (Ctrl+C). A build that fails leaves the last DEF as it
// was and prints its error; the next change builds again. Returns only when the first build
// could not even start the window asked for.
int runWatchCommand(const WatchCommandOptions& options, Console& console);

} // namespace spritel::cli
