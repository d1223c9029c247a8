#pragma once

#include "cli/console.h"

#include <filesystem>

namespace spritel::cli {

// `spritel inspect`: reads and validates a DEF file and prints what it holds, as text or JSON.
// A file that does not decode cleanly is an error naming the first fault and its byte offset.
int runInspectCommand(const std::filesystem::path& file, bool json, Console& console);

} // namespace spritel::cli
