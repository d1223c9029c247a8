#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace spritel::cli {

// A path written so that make and Ninja read it back as one word: blanks escaped with "\" (and
// the backslashes right before them doubled), "#" as "\#", "$" as "$$".
std::string depfilePath(std::string_view path);

// A make-style rule "target: prerequisites", one prerequisite per continued line, each listed once.
std::string depfileText(const std::filesystem::path& target, const std::vector<std::filesystem::path>& prerequisites);

// Writes depfileText() atomically; throws Error naming the file.
void writeDepfile(const std::filesystem::path& depfile, const std::filesystem::path& target,
                  const std::vector<std::filesystem::path>& prerequisites);

} // namespace spritel::cli
