/*
 * Checks that a picture seen through a canvas of another size reads, measures and encodes as if it
 * had been copied onto that canvas. Hand-picked cases cover single pixels, an empty picture and
 * the limits on the sides. The last test then pairs random pictures with smaller, equal and larger
 * canvases and compares the view with a real copy. One generator feeds the pictures, canvas sizes
 * and transparent indices in turn, so an extra draw shifts the cases after it.
 */
#include "encode/canvas_view.h"

#include "core/error.h"
#include "core/limits.h"
#include "encode/block_segment_format.h"
#include "encode/opaque_bounds.h"
#include "encode/row_segment_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>

namespace spritel {
namespace {

// Every pixel different from its neighbours, and never 0, so a moved or lost pixel shows.
std::uint8_t patternAt(std::int32_t x, std::int32_t y)
{
    // The remainder is 0 to 249, so values run from 1 to 250: x 4, y 3 gives 1 + (28 + 39) % 250 =
    // 68.
    return static_cast<std::uint8_t>(1 + (x * 7 + y * 13) % 250);
}

Bitmap patterned(std::int32_t width, std::int32_t height)
{
    Bitmap bitmap(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            bitmap.at(x, y) = patternAt(x, y);
    return bitmap;
}

std::string sizes(std::int32_t fromWidth, std::int32_t fromHeight, std::int32_t toWidth, std::int32_t toHeight)
{
    return std::to_string(fromWidth) + " x " + std::to_string(fromHeight) + " -> " + std::to_string(toWidth) + " x "
        + std::to_string(toHeight);
}

TEST(CanvasView, KeepsTheTopLeftCornerAndReadsZeroOutsideThePicture)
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
        SCOPED_TRACE(sizes(c.fromWidth, c.fromHeight, c.toWidth, c.toHeight));
        const Bitmap picture = patterned(c.fromWidth, c.fromHeight);
        const CanvasView canvas(picture, c.toWidth, c.toHeight);

        ASSERT_EQ(canvas.width(), c.toWidth);
        ASSERT_EQ(canvas.height(), c.toHeight);
        for (std::int32_t y = 0; y < c.toHeight; ++y)
            for (std::int32_t x = 0; x < c.toWidth; ++x) {
                const bool kept = x < c.fromWidth && y < c.fromHeight;
                ASSERT_EQ(canvas.at(x, y), kept ? patternAt(x, y) : 0) << "at x " << x << ", y " << y;
            }
    }
}

TEST(CanvasView, PictureWithoutRowsIsAnEmptyCanvas)
{
    const Bitmap picture(452, 0);
    const CanvasView canvas(picture, 450, 400);
    EXPECT_EQ(canvas.width(), 450);
    EXPECT_EQ(canvas.height(), 400);
    EXPECT_EQ(canvas.pictureRows(), 0);
    // With no opaque row, top ends at the canvas height, 400, and right and bottom are 450 + 1 and
    // 400 + 1. The picture's own width, 452, must not show up here.
    EXPECT_EQ(findOpaqueBounds(canvas), (OpaqueBounds{0, 400, 451, 401}));
}

TEST(CanvasView, RefusesSizesThatAreNotPositiveOrTooLarge)
{
    const Bitmap picture = patterned(5, 4);
    const std::pair<std::int32_t, std::int32_t> refused[] = {
        {0, 400}, {450, 0}, {-1, 400}, {450, -400}, {kMaxCanvasSide + 1, 400}, {450, kMaxCanvasSide + 1}};
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    for (const auto& [width, height] : refused)
        EXPECT_THROW((CanvasView{picture, width, height}), Error) << width << " x " << height;

    // The limit itself is accepted; x 4, y 3 is the last pixel of the 5 x 4 picture.
    const CanvasView largest(picture, kMaxCanvasSide, kMaxCanvasSide);
    EXPECT_EQ(largest.at(4, 3), patternAt(4, 3));
    EXPECT_EQ(largest.at(kMaxCanvasSide - 1, kMaxCanvasSide - 1), 0);
}

// The canvas as a full copy of canvas size: the picture's rows and columns that fit, index 0
// everywhere else. Encoding this copy is how fixed-size frames were always made.
Bitmap materialised(const Bitmap& picture, std::int32_t width, std::int32_t height)
{
    Bitmap canvas(width, height);
    // Clamping to both sizes keeps the copy inside source and target: 80 picture columns give 50
    // on a canvas of 50, and 80 on one of 120.
    const std::int32_t keptColumns = std::clamp(picture.width, 0, width);
    const std::int32_t keptRows = std::clamp(picture.height, 0, height);
    for (std::int32_t y = 0; y < keptRows; ++y) {
        const auto from = picture.row(y);
        std::copy(from.begin(), from.begin() + keptColumns, &canvas.at(0, y));
    }
    return canvas;
}

// A frame of one of several kinds: transparent, a few scattered pixels, opaque only in column 0,
// or a figure with runs of every index below 8 and literal stretches inside a transparent margin.
Bitmap randomFrame(std::mt19937& random)
{
    // Draws 0 to n - 1. n must be above 0, which holds below because sides are at least 1 and left
    // and top stay inside the frame.
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    Bitmap frame(1 + below(80), 1 + below(40));
    auto anyIndex = [&]() -> std::uint8_t {
        const int kind = below(10);
        return static_cast<std::uint8_t>(kind < 3 ? 0 : kind < 6 ? 1 + below(7) : 8 + below(248));
    };
    switch (below(4)) {
    case 0:
        break;
    case 1:
        // Counting down to 0 inclusive places one to four pixels; they may coincide or be index 0,
        // so the frame can still end up transparent.
        for (int i = below(4); i >= 0; --i)
            frame.at(below(frame.width), below(frame.height)) = anyIndex();
        break;
    case 2:
        for (std::int32_t y = below(frame.height); y < frame.height; y += 1 + below(3))
            frame.at(0, y) = static_cast<std::uint8_t>(1 + below(255));
        break;
    default: {
        const std::int32_t left = below(frame.width), top = below(frame.height);
        // The box has at least one column and row and stays in the frame: with width 10 and left
        // 9, below(1) is 0 and right is 10.
        const std::int32_t right = left + 1 + below(frame.width - left), bottom = top + 1 + below(frame.height - top);
        for (std::int32_t y = top; y < bottom; ++y)
            for (std::int32_t x = left; x < right;) {
                const std::uint8_t index = anyIndex();
                // The run moves x itself, which is why the outer loop has no step; a run of up to
                // 12 pixels is cut at the box's right edge.
                for (int run = 1 + below(12); run > 0 && x < right; --run, ++x)
                    frame.at(x, y) = index;
            }
    }
    }
    return frame;
}

// A canvas side smaller than, equal to or larger than the picture's (`kind` 0, 1, 2); larger
// ones sometimes pass a 254-pixel run and several 32-pixel blocks.
std::int32_t canvasSide(std::mt19937& random, std::int32_t side, int kind)
{
    // A side of 1 has nothing smaller, so kind 0 then falls through and returns it unchanged.
    if (kind == 0 && side > 1)
        return 1 + static_cast<std::int32_t>(random() % static_cast<unsigned>(side - 1));
    if (kind == 2)
        return side + 1 + static_cast<std::int32_t>(random() % (random() % 4 == 0 ? 700u : 40u));
    return side;
}

TEST(CanvasView, MeasuresAndEncodesLikeTheMaterialisedCanvas)
{
    std::mt19937 random(60000);
    // Index 0 makes the canvas outside the picture transparent; the other three make it opaque,
    // which moves the bounds.
    const std::uint8_t transparentIndices[] = {0, 1, 9, 200};
    for (int trial = 0; trial < 300; ++trial) {
        const Bitmap picture = randomFrame(random);
        for (int widthKind = 0; widthKind < 3; ++widthKind)
            for (int heightKind = 0; heightKind < 3; ++heightKind) {
                const std::int32_t width = canvasSide(random, picture.width, widthKind);
                const std::int32_t height = canvasSide(random, picture.height, heightKind);
                SCOPED_TRACE("trial " + std::to_string(trial) + ": " + sizes(picture.width, picture.height, width, height));
                const Bitmap copy = materialised(picture, width, height);
                const CanvasView canvas(picture, width, height);

                const std::uint8_t transparent = transparentIndices[random() % 4];
                ASSERT_EQ(findOpaqueBounds(canvas, transparent), findOpaqueBounds(copy, transparent))
                    << "transparent index " << int{transparent};

                // The params carry the picture's size, not the canvas's, and offsets of -3 to 3
                // and -2 to 2. Both calls share them, so only the canvas can cause a difference.
                const RowSegmentParams params{static_cast<std::uint16_t>(picture.width),
                    static_cast<std::uint16_t>(picture.height), {trial % 7 - 3, trial % 5 - 2}};
                ASSERT_EQ(encodeRowSegmentFrame(canvas, params), encodeRowSegmentFrame(copy, params));
                ASSERT_EQ(encodeBlockSegmentFrame(canvas, params.offsets, "frame"),
                    encodeBlockSegmentFrame(copy, params.offsets, "frame"));
            }
    }
}

} // namespace
} // namespace spritel
