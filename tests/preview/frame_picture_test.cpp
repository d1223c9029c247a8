// A frame as a viewer shows it: its record's canvas with the box at its margins, index 0
// transparent, the DEF's colours or the special indices picked out; and the contact sheet made
// as a stream of PNG bytes is the sheet drawn in memory.
#include "preview/contact_sheet.h"
#include "preview/frame_picture.h"

#include "core/error.h"
#include "tests/preview/rgba_colour.h"
#include "core/file_io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <variant>

namespace spritel {
namespace {

// A DEF head whose palette gives index i the colour (i, 255 - i, 7).
DefFileHead headWithPalette()
{
    // Red equals the index, so no two entries share a colour and a wrong pixel in a failure
    // message tells which index was drawn.
    DefFileHead def;
    for (int i = 0; i < 256; ++i)
        def.palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7};
    return def;
}

// Builds a decoded frame whose header agrees with its box: the box size is taken from the bitmap,
// while the canvas size and margins are free, so a test can push the box over the canvas edge.
DecodedFrame frameOf(std::uint32_t fullWidth, std::uint32_t fullHeight, std::int32_t left, std::int32_t top, Bitmap box)
{
    DecodedFrame frame;
    frame.header.fullWidth = fullWidth;
    frame.header.fullHeight = fullHeight;
    frame.header.width = static_cast<std::uint32_t>(box.width);
    frame.header.height = static_cast<std::uint32_t>(box.height);
    frame.header.leftMargin = left;
    frame.header.topMargin = top;
    // The move comes last because the header's width and height are read from the box above.
    frame.box = std::move(box);
    return frame;
}

constexpr Rgba kClear{0, 0, 0, 0};
// The opaque form of the colour headWithPalette() gives index i. The two formulas must change
// together.
Rgba paletteColour(int i) { return {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7, 255}; }

// Each pixel's x is also its index. The same frame is drawn with and without marking: marking may
// change indices 1 to 7 only, while 0 stays clear and 8 keeps its palette colour both times.
TEST(FramePicture, IndicesTakeTheirColoursAndIndexZeroIsTransparent)
{
    const DefFileHead def = headWithPalette();
    Bitmap box(9, 1);
    box.pixels = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    const DecodedFrame frame = frameOf(9, 1, 0, 0, box);
    for (const bool mark : {false, true}) {
        const RgbaImage picture = framePicture(def, frame, mark);
        ASSERT_EQ(picture.width, 9);
        ASSERT_EQ(picture.height, 1);
        EXPECT_EQ(colourAt(picture, 0, 0), kClear) << "mark " << mark;
        for (int i = 1; i <= 7; ++i)
            EXPECT_EQ(colourAt(picture, i, 0), mark ? kSpecialIndexColours[static_cast<std::size_t>(i)] : paletteColour(i))
                << "index " << i << ", mark " << mark;
        EXPECT_EQ(colourAt(picture, 8, 0), paletteColour(8)) << "index 8 is never picked out";
    }
}

TEST(FramePicture, TheBoxStandsAtItsMarginsAndWhatFallsOutsideIsCutOff)
{
    const DefFileHead def = headWithPalette();
    Bitmap box(2, 2);
    box.pixels = {10, 11, 12, 13};
    struct Case {
        const char* what;
        std::uint32_t fullWidth, fullHeight;
        std::int32_t left, top;
        std::vector<std::pair<int, int>> opaque; // where indices 10, 11, 12, 13 land (-1: cut off)
    };
    // The 2 x 2 box holds 10, 11 over 12, 13. At margins (-1, -1) only its lower right pixel, 13,
    // reaches the canvas, at (0, 0). At (3, 2) only its upper left one, 10, does, at the canvas's
    // last pixel.
    const Case cases[] = {
        {"inside", 4, 3, 1, 1, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
        {"left of and above the canvas", 4, 3, -1, -1, {{-1, -1}, {-1, -1}, {-1, -1}, {0, 0}}},
        {"right of and below the canvas", 4, 3, 3, 2, {{3, 2}, {-1, -1}, {-1, -1}, {-1, -1}}},
    };
    for (const Case& c : cases) {
        const RgbaImage picture = framePicture(def, frameOf(c.fullWidth, c.fullHeight, c.left, c.top, box), false);
        ASSERT_EQ(picture.width, static_cast<std::int32_t>(c.fullWidth)) << c.what;
        ASSERT_EQ(picture.height, static_cast<std::int32_t>(c.fullHeight)) << c.what;
        // Starts as a blank picture that must compare equal to untouched canvas, so only the
        // pixels that land are filled in. Comparing the whole buffer also catches a pixel drawn
        // where none belongs.
        RgbaImage expected(picture.width, picture.height);
        for (std::size_t i = 0; i < c.opaque.size(); ++i)
            if (c.opaque[i].first >= 0) {
                // Entry i of the list belongs to index 10 + i, in the box's row order.
                const Rgba colour = paletteColour(10 + static_cast<int>(i));
                std::copy(colour.begin(), colour.end(), expected.at(c.opaque[i].first, c.opaque[i].second).begin());
            }
        EXPECT_EQ(picture.pixels, expected.pixels) << c.what;
    }
}

// A canvas of 0 x 0 still gives a picture of 1 x 1, so whoever shows or encodes it does not have
// to deal with an empty one.
TEST(FramePicture, AnEmptyCanvasIsOneTransparentPixel)
{
    const RgbaImage picture = framePicture(headWithPalette(), frameOf(0, 0, 0, 0, Bitmap(0, 0)), true);
    ASSERT_EQ(picture.width, 1);
    ASSERT_EQ(picture.height, 1);
    EXPECT_EQ(colourAt(picture, 0, 0), kClear);
}

// The check runs on the outline, from header sizes alone and without any pixels. It must pass with
// the 64 x 64 record and fail once the second one is added, so the refusal is due to that record.
TEST(FramePicture, ACanvasTooLargeToDrawIsRefusedNamingItsRecord)
{
    DefOutline def;
    DefRecordInfo small;
    small.offset = 100;
    small.header.fullWidth = 64;
    small.header.fullHeight = 64;
    DefRecordInfo huge = small;
    huge.offset = 5000;
    // 2^30 x 64 is 2^36 pixels, which no longer fits in 32 bits, so a product taken in 32 bits
    // would wrap to 0 and look small.
    huge.header.fullWidth = 1u << 30;
    def.records = {small};
    EXPECT_NO_THROW(checkRecordCanvases(def, "a.def"));
    def.records.push_back(huge);
    try {
        checkRecordCanvases(def, "a.def");
        FAIL() << "a canvas of 2^30 x 64 pixels was taken";
    } catch (const Error& e) {
        // The match stops after the record's offset, so the sizes and limits that follow in the
        // message may be reworded freely.
        EXPECT_NE(std::string(e.what()).find("a.def: the frame at byte 5000 has a canvas"), std::string::npos) << e.what();
    }
}

// Needs SPRITEL_FIXTURES to name the fixtures directory; without it the test fails rather than
// being skipped.
TEST(ContactSheetPng, TheStreamedSheetIsTheSheetDrawnInMemory)
{
    const char* fixtures = std::getenv("SPRITEL_FIXTURES");
    ASSERT_NE(fixtures, nullptr);
    const Bytes file = readFile(std::filesystem::path(fixtures) / "example-creature" / "expected.def");
    // The reader gets its own copy of the bytes, as the same file is parsed again below for the
    // sheet drawn in memory.
    DefRecordReader reader{Bytes(file)};
    Bytes png;
    // The sink appends each piece in the order it arrives, so png is complete only when the call
    // returns. The width of 300 must match the one given to contactSheet() below, or the rows
    // would wrap differently.
    encodeContactSheet(reader, 300, "creature.def",
                       [&](std::span<const std::uint8_t> bytes) { png.insert(png.end(), bytes.begin(), bytes.end()); });
    const Picture read = parsePicture(png, "sheet.png");
    ASSERT_TRUE(std::holds_alternative<RgbaImage>(read));
    const RgbaImage& sheet = std::get<RgbaImage>(read);
    const RgbaImage expected = contactSheet(parseDef(file), 300);
    EXPECT_EQ(sheet.width, expected.width);
    EXPECT_EQ(sheet.height, expected.height);
    // Compared inside EXPECT_TRUE so that a mismatch does not print both pixel buffers.
    EXPECT_TRUE(sheet.pixels == expected.pixels);
}

} // namespace
} // namespace spritel
