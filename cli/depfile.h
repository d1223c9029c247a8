#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace spritel::cli {

// A path written so that make and Ninja read it back as one word: blanks escaped with "\" (and
// the backslashes right before them doubled), "#" as "\#", "$" as "$$". A path holding a line
// break cannot be written: Error.
std::string depfilePath(std::string_view path);

// What `spritel build --print-inputs` starts each line with; `spritel ninja` tells Ninja so.
inline constexpr std::string_view kInputLinePrefix = "spritel reads:";

// One line per input, each listed once: the prefix, a blank, then the path as it is, so that any name
// comes through (Ninja's deps = msvc takes the rest of the line). A path holding a line break,
// and every path when `forTerminal`, is shown escaped instead (core/printable_text.h).
std::string inputLines(const std::vector<std::filesystem::path>& inputs, bool forTerminal);

// A make-style rule "target: prerequisites", one prerequisite per continued line, each listed once,
// then an empty rule "prerequisite:" for each, so that a removed input is no error.
std::string depfileText(const std::filesystem::path& target, const std::vector<std::filesystem::path>& prerequisites);

} // namespace spritel::cli
