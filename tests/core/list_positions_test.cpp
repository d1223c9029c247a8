/*
 * Checks the text form of 1-based positions in both directions: parsing single numbers, ranges and
 * comma lists, and formatting a sorted list so that it parses back to the same positions.
 */
#include "core/list_positions.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace spritel {
namespace {

TEST(ListPositions, RangesAndLists)
{
    EXPECT_EQ(parsePositionRange("7"), (PositionRange{7, 7}));
    EXPECT_EQ(parsePositionRange("7-9"), (PositionRange{7, 9}));
    EXPECT_EQ(parsePositionRange("3-3"), (PositionRange{3, 3}));
    EXPECT_EQ(parsePositionList("2,3,7-9"), (std::vector<PositionRange>{{2, 2}, {3, 3}, {7, 9}}));
    // Zero, signs, spaces, open or falling ranges and oversized numbers are refused by both
    // parsers, since a list of one item follows the range rules.
    for (const char* bad : {"", "0", "-3", "3-", "+3", "a", "2-1", "1-2-3", "1 ", "99999999999"}) {
        EXPECT_THROW(parsePositionRange(bad), std::invalid_argument) << bad;
        EXPECT_THROW(parsePositionList(bad), std::invalid_argument) << bad;
    }
    for (const char* bad : {",", "1,", ",1", "1,,2", "1, 2"})
        EXPECT_THROW(parsePositionList(bad), std::invalid_argument) << bad;
}

TEST(ListPositions, FormattedListsAreShortAndReadBack)
{
    // Only runs of three or more become a range: 3,4,5,6 gives 3-6, while 9,10 stays as it is.
    const struct {
        std::vector<std::size_t> positions;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{5}, "5"},
        {{2, 3}, "2,3"},
        {{2, 3, 4}, "2-4"},
        {{1, 3, 4, 5, 6, 9, 10, 12}, "1,3-6,9,10,12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatPositionList(c.positions), c.text);
        // The empty list formats to "", which the parser refuses, so it has no way back.
        if (c.positions.empty())
            continue;
        std::vector<std::size_t> back;
        for (const auto& range : parsePositionList(c.text))
            for (std::size_t p = range.first; p <= range.last; ++p)
                back.push_back(p);
        EXPECT_EQ(back, c.positions) << c.text;
    }
}

} // namespace
} // namespace spritel
