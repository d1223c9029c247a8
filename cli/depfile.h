#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace spritel::cli {

// A path written so that make and Ninja read it back as one word: blanks escaped with "\" (and
// the backslashes right before them doubled), "#" as "\#", "$" as "$$".
std::string depfilePath(std::string_view path);

// A make-style rule "target: prerequisites", one prerequisite per continued line, each listed once,
// then an empty rule "prerequisite:" for each, so that a removed input is no error.
std::string depfileText(const std::filesystem::path& target, const std::vector<std::filesystem::path>& prerequisites);

} // namespace spritel::cli
