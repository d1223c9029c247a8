#include "extract/rebuild_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace spritel {
namespace {

// The shape as a pixel-by-pixel walk finds it.
BoxShape walkedShape(const Bitmap& box)
{
    BoxShape shape;
    for (std::int32_t y = 0; y < box.height; ++y)
        for (std::int32_t x = 0; x < box.width; ++x)
            if (box.at(x, y) != 0) {
                if (shape.empty)
                    shape = {false, x, x, y, y};
                shape.firstColumn = std::min(shape.firstColumn, x);
                shape.lastColumn = std::max(shape.lastColumn, x);
                shape.lastRow = y;
            }
    return shape;
}

// Boxes of every width around the eight pixels boxShape reads at a time, with a few opaque
// pixels anywhere (in whole words, in the tail, at either end), or none.
TEST(BoxShape, FindsWhatAPixelWalkFinds)
{
    std::mt19937 random(7);
    for (std::int32_t width = 1; width <= 27; ++width)
        for (int trial = 0; trial < 40; ++trial) {
            const std::int32_t height = 1 + static_cast<std::int32_t>(random() % 5);
            Bitmap box(width, height);
            const int opaque = static_cast<int>(random() % 4);
            for (int p = 0; p < opaque; ++p)
                box.pixels[random() % box.pixels.size()] = static_cast<std::uint8_t>(1 + random() % 255);
            const BoxShape found = boxShape(box);
            const BoxShape walked = walkedShape(box);
            ASSERT_EQ(found.empty, walked.empty) << width << " x " << height << ", trial " << trial;
            if (walked.empty)
                continue;
            EXPECT_EQ(found.firstColumn, walked.firstColumn) << width << " x " << height << ", trial " << trial;
            EXPECT_EQ(found.lastColumn, walked.lastColumn) << width << " x " << height << ", trial " << trial;
            EXPECT_EQ(found.firstRow, walked.firstRow) << width << " x " << height << ", trial " << trial;
            EXPECT_EQ(found.lastRow, walked.lastRow) << width << " x " << height << ", trial " << trial;
        }
}

} // namespace
} // namespace spritel
