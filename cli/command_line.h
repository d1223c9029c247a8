#pragma once

#include "cli/console.h"

namespace spritel::cli {

// The whole `spritel` program: parses the arguments (usage errors exit 2, --help and --version
// exit 0) and runs the chosen command.
int runSpritel(int argc, const char* const* argv, Console& console);

} // namespace spritel::cli
