#pragma once

#include <string>

namespace spritel {

// A word of a command line as the system's shell reads it: as it is when it holds only harmless
// characters, else quoted (single quotes for a POSIX shell; on Windows double quotes, as the C
// runtime splits a command line and cmd.exe leaves them).
std::string commandWord(const std::string& text);

} // namespace spritel
