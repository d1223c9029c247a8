#include "encode/opaque_bounds.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace spritel {
namespace {

struct Pixel {
    int x;
    int y; // from the top, 0 first
    std::uint8_t index;
};

Bitmap picture(int width, int height, const std::vector<Pixel>& pixels)
{
    Bitmap bitmap(width, height);
    for (const auto& p : pixels)
        bitmap.at(p.x, p.y) = p.index;
    return bitmap;
}

TEST(OpaqueBounds, EightBySixCases)
{
    const struct {
        std::string name;
        std::vector<Pixel> pixels;
        OpaqueBounds expected;
    } cases[] = {
        {"all transparent", {}, {0, 6, 9, 7}},
        {"one pixel at column 3 of the third row", {{3, 2, 9}}, {3, 2, 4, 4}},
        {"one pixel at column 0 of the third row", {{0, 2, 9}}, {0, 2, 9, 4}},
        {"one pixel at column 7 of the bottom row", {{7, 5, 9}}, {7, 5, 8, 7}},
        {"pixels at column 2 of row 2 and column 5 of row 5", {{2, 1, 9}, {5, 4, 9}}, {2, 1, 6, 6}},
        {"opaque top row", {{4, 0, 200}}, {4, 0, 5, 2}},
        {"indices 1 to 7 are opaque", {{1, 1, 1}, {6, 3, 7}}, {1, 1, 7, 5}},
        {"transparent rows between opaque ones do not end the box", {{3, 0, 9}, {3, 4, 9}}, {3, 0, 4, 6}},
        {"column 0 and column 1 in different rows", {{0, 3, 9}, {1, 1, 9}}, {0, 1, 2, 5}},
        {"left bound is the smallest over all rows", {{5, 0, 9}, {2, 3, 9}, {6, 3, 9}}, {2, 0, 7, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findOpaqueBounds(picture(8, 6, c.pixels)), c.expected);
    }
}

TEST(OpaqueBounds, OtherTransparentIndex)
{
    Bitmap bitmap(8, 6, 5);
    bitmap.at(2, 3) = 0;
    EXPECT_EQ(findOpaqueBounds(bitmap, 5), (OpaqueBounds{2, 3, 3, 5}));
}

// Widths that are not a multiple of 4 have no padding in memory; the results are those of the
// picture's own columns, with width + 1 standing for "nothing right of column 0".
TEST(OpaqueBounds, WidthsThatAreNotAMultipleOfFour)
{
    EXPECT_EQ(findOpaqueBounds(picture(5, 3, {})), (OpaqueBounds{0, 3, 6, 4}));
    EXPECT_EQ(findOpaqueBounds(picture(5, 3, {{4, 1, 9}})), (OpaqueBounds{4, 1, 5, 3}));
    EXPECT_EQ(findOpaqueBounds(picture(1, 1, {{0, 0, 9}})), (OpaqueBounds{0, 0, 2, 2}));
}

// One opaque pixel (or two) at every column of rows of many widths, so that it sits at every
// place relative to the eight-pixel steps of the scan.
TEST(OpaqueBounds, EveryColumnOfManyWidths)
{
    for (int width = 1; width <= 40; ++width) {
        for (int column = 0; column < width; ++column) {
            SCOPED_TRACE("width " + std::to_string(width) + ", column " + std::to_string(column));
            const std::int32_t right = column > 0 ? column + 1 : width + 1;
            EXPECT_EQ(findOpaqueBounds(picture(width, 3, {{column, 1, 9}})), (OpaqueBounds{column, 1, right, 3}));
            if (column + 1 < width) {
                EXPECT_EQ(findOpaqueBounds(picture(width, 3, {{column, 1, 9}, {width - 1, 1, 9}})),
                    (OpaqueBounds{column, 1, width, 3}));
            }
        }
    }
}

} // namespace
} // namespace spritel
