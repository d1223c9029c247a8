#include "decode/frame_canvas.h"

#include "core/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spritel {
namespace {

// A 3 x 2 box of indices 1..6, row by row.
Bitmap smallBox()
{
    Bitmap box(3, 2);
    for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t x = 0; x < 3; ++x)
            box.at(x, y) = static_cast<std::uint8_t>(1 + x + 3 * y);
    return box;
}

std::string rowsOf(const Bitmap& canvas)
{
    std::string text;
    for (std::int32_t y = 0; y < canvas.height; ++y) {
        for (std::int32_t x = 0; x < canvas.width; ++x)
            text += static_cast<char>('0' + canvas.at(x, y));
        text += '/';
    }
    return text;
}

// The box lands where its corner says, and whatever falls past any edge of the canvas is cut
// off, index 0 everywhere else.
TEST(FrameCanvas, BoxIsPlacedAndCutAtEveryEdge)
{
    const struct {
        const char* what;
        std::int64_t left, top;
        const char* rows; // a 4 x 3 canvas
    } cases[] = {
        {"inside", 1, 1, "0000/0123/0456/"},
        {"at the origin", 0, 0, "1230/4560/0000/"},
        {"past the left and top", -1, -1, "5600/0000/0000/"},
        {"past the right and bottom", 2, 2, "0000/0000/0012/"},
        {"wholly left", -3, 0, "0000/0000/0000/"},
        {"wholly below", 0, 3, "0000/0000/0000/"},
        {"far off, no overflow", -5'000'000'000, 5'000'000'000, "0000/0000/0000/"},
    };
    for (const auto& c : cases) {
        Palette palette{};
        palette[5].red = 99;
        const Bitmap canvas = boxOnCanvas(smallBox(), c.left, c.top, 4, 3, palette);
        EXPECT_EQ(rowsOf(canvas), c.rows) << c.what;
        EXPECT_EQ(canvas.palette[5].red, 99) << c.what;
    }
}

TEST(FrameCanvas, FrameStandsAtItsMarginsAndItsCanvasIsChecked)
{
    DecodedFrame frame;
    frame.box = smallBox();
    frame.header.leftMargin = 2;
    frame.header.topMargin = -1;
    EXPECT_EQ(rowsOf(frameOnCanvas(frame, 4, 2, Palette{})), "0045/0000/");
    EXPECT_THROW(frameOnCanvas(frame, 70000, 70000, Palette{}), Error);
}

// Each row comes once, as one span of what lies on the canvas, at the canvas column it starts at.
TEST(FrameCanvas, RowsComeClippedWithTheirCanvasPlace)
{
    std::vector<std::string> rows;
    forEachBoxRowOnCanvas(smallBox(), -1, 1, 4, 2, [&](std::int64_t x, std::int64_t y, std::span<const std::uint8_t> pixels) {
        std::string row = std::to_string(x) + "," + std::to_string(y) + ":";
        for (const std::uint8_t index : pixels)
            row += static_cast<char>('0' + index);
        rows.push_back(row);
    });
    EXPECT_EQ(rows, (std::vector<std::string>{"0,1:23"}));
}

} // namespace
} // namespace spritel
