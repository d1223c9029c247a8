#pragma once

#include "cli/console.h"

#include <string>

namespace spritel::cli {

// For commands that read a DEF file: reports the exception being handled on console.err, a fault
// in the file with its byte offset ("spritel: error: NAME: byte offset N: ..."), other errors with
// their own message. Call it inside a catch block; returns the exit code of an error.
int reportDefFileError(Console& console, const std::string& name);

} // namespace spritel::cli
