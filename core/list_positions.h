#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace spritel {

// List positions, 1-based with separators counted, from `first` to `last`: the form check marks
// take on the command line (--check 2,3,7-9) and in a saved DefList.
struct PositionRange {
    std::size_t first = 0;
    std::size_t last = 0;

    bool operator==(const PositionRange&) const = default;
};

// "7" or "7-9", from 1. Throws std::invalid_argument saying what is wrong with the text.
PositionRange parsePositionRange(std::string_view text);
// Ranges separated by commas: "2,3,7-9". Throws as parsePositionRange, also for an empty item.
std::vector<PositionRange> parsePositionList(std::string_view text);
// The positions (ascending, each once) as the shortest list parsePositionList reads back:
// runs of three or more as ranges ("2,3,7-9").
std::string formatPositionList(const std::vector<std::size_t>& positions);

} // namespace spritel
