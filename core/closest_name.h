#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spritel {

// Edits that turn `a` into `b`: insertions, deletions, replacements and swaps of two
// neighbouring characters, ignoring letter case.
std::size_t editDistance(std::string_view a, std::string_view b);

// The name a misspelt text most likely meant: the nearest one, when it lies within a third of
// the text's length (at least one edit); none when nothing is that close.
std::optional<std::string> closestName(std::string_view text, const std::vector<std::string>& names);

} // namespace spritel
