/*
 * Checks that resizeCanvas changes a bitmap in place: pixels inside both the old and the new size
 * stay at their coordinates, added ones become 0, and the palette is kept. The sources carry a
 * pattern computed from the coordinates, so the expected pixel can be worked out again after the
 * bitmap is changed. Sizes of zero or below must throw and leave the pixels as they were.
 */
#include "preprocess/canvas_resize.h"

#include "core/error.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace spritel {
namespace {

// Every pixel different from its neighbours, and never 0, so a moved or lost pixel shows.
std::uint8_t patternAt(std::int32_t x, std::int32_t y)
{
    // Values run from 1 to 250, so a 0 marks a filled pixel; x 3, y 2 gives 1 + 47 = 48.
    return static_cast<std::uint8_t>(1 + (x * 7 + y * 13) % 250);
}

Bitmap patterned(std::int32_t width, std::int32_t height)
{
    Bitmap bitmap(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            bitmap.at(x, y) = patternAt(x, y);
    bitmap.palette = test::greyPalette(3);
    return bitmap;
}

TEST(CanvasResize, KeepsTheTopLeftCornerAndFillsAddedPixelsWithZero)
{
    struct Case {
        std::int32_t fromWidth, fromHeight, toWidth, toHeight;
    };
    const Case cases[] = {
        {452, 400, 450, 400}, // columns cut at the right (same stride)
        {450, 402, 450, 400}, // the two bottom rows dropped
        {457, 400, 450, 400}, // stride 460 down to 452
        {450, 400, 450, 400}, // same size
        {5, 7, 3, 2},         // both smaller
        {3, 2, 6, 5},         // enlarged both ways
        {6, 2, 4, 5},         // narrower and taller
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fromWidth) + " x " + std::to_string(c.fromHeight) + " -> "
                     + std::to_string(c.toWidth) + " x " + std::to_string(c.toHeight));
        Bitmap bitmap = patterned(c.fromWidth, c.fromHeight);
        resizeCanvas(bitmap, c.toWidth, c.toHeight);

        ASSERT_EQ(bitmap.width, c.toWidth);
        ASSERT_EQ(bitmap.height, c.toHeight);
        // Pixels are held without row padding, and the size must be right before the loop below
        // reads them.
        ASSERT_EQ(bitmap.pixels.size(), static_cast<std::size_t>(c.toWidth) * c.toHeight);
        EXPECT_EQ(bitmap.palette, test::greyPalette(3));
        for (std::int32_t y = 0; y < c.toHeight; ++y)
            for (std::int32_t x = 0; x < c.toWidth; ++x) {
                // For 6 x 2 to 4 x 5, rows 0 and 1 keep their four left pixels and rows 2 to 4 are
                // 0.
                const bool kept = x < c.fromWidth && y < c.fromHeight;
                ASSERT_EQ(bitmap.at(x, y), kept ? patternAt(x, y) : 0) << "at x " << x << ", y " << y;
            }
    }
}

TEST(CanvasResize, PictureWithoutRowsBecomesAnEmptyCanvas)
{
    Bitmap bitmap(452, 0);
    resizeCanvas(bitmap, 450, 400);
    EXPECT_EQ(bitmap.width, 450);
    EXPECT_EQ(bitmap.height, 400);
    EXPECT_EQ(bitmap.pixels, std::vector<std::uint8_t>(450 * 400, 0));
}

TEST(CanvasResize, RejectsSizesThatAreNotPositive)
{
    // Each pair has just one bad side, so width and height must both be checked.
    const std::pair<std::int32_t, std::int32_t> sizes[] = {{0, 400}, {450, 0}, {-1, 400}, {450, -400}};
    for (const auto& [width, height] : sizes) {
        Bitmap bitmap = patterned(5, 4);
        EXPECT_THROW(resizeCanvas(bitmap, width, height), Error) << width << " x " << height;
        // A rejected size must be noticed before any pixel is changed.
        EXPECT_EQ(bitmap.pixels, patterned(5, 4).pixels);
    }
}

} // namespace
} // namespace spritel
