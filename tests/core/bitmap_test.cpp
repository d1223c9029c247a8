/*
 * Tests reading and writing 8-bit BMP pictures, mostly from files assembled byte by byte in
 * memory. handMadeBmp builds a complete file whose palette and pixel values follow from their
 * position, and headerDeclaring cuts such a file down and patches other sizes into it. The tests
 * feed these bytes to parseBitmap or parseBitmapInfo, then compare pixels and palette entries, or
 * the text of the thrown Error.
 */
#include "core/bitmap.h"
#include "core/error.h"
#include "core/limits.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace spritel;
using spritel::test::bitmapFromRows;

namespace {

// A hand-made BMP: the given info header size, bit count, compression, colour count, height.
Bytes handMadeBmp(std::uint32_t infoSize, std::int32_t width, std::int32_t height, std::uint16_t bits = 8,
                  std::uint32_t compression = 0, std::uint32_t colors = 0, std::size_t paletteEntries = 256)
{
    Bytes out{'B', 'M'};
    // Rows are laid out at one byte per pixel whatever bits says, so a caller passing 24 or 2
    // changes only the declared header field.
    const std::uint32_t stride = bmpStride(static_cast<std::uint32_t>(width));
    const std::uint32_t rows = static_cast<std::uint32_t>(height < 0 ? -height : height);
    const std::uint32_t offset = 14 + infoSize + 4 * static_cast<std::uint32_t>(paletteEntries);
    appendU32(out, offset + stride * rows);
    appendU32(out, 0);
    appendU32(out, offset);
    appendU32(out, infoSize);
    appendI32(out, width);
    appendI32(out, height);
    appendU16(out, 1);
    appendU16(out, bits);
    appendU32(out, compression);
    appendU32(out, stride * rows);
    appendU32(out, 0);
    appendU32(out, 0);
    appendU32(out, colors);
    appendU32(out, 0);
    // The fields above fill 54 bytes. A 108-byte info header is zero-padded to 122, while an
    // 8-byte one is cut to 22, which drops everything after the width.
    out.resize(14 + infoSize, 0);
    for (std::size_t i = 0; i < paletteEntries; ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        // Entries are stored blue, green, red, then a fourth byte, so entry 5 has green 6 and
        // entry 15 has red 17.
        out.insert(out.end(), {v, static_cast<std::uint8_t>(v + 1), static_cast<std::uint8_t>(v + 2), 7});
    }
    // Stored row r holds r+1 in every pixel and 0xEE in its padding.
    for (std::uint32_t r = 0; r < rows; ++r) {
        out.insert(out.end(), static_cast<std::size_t>(width), static_cast<std::uint8_t>(r + 1));
        out.insert(out.end(), stride - static_cast<std::uint32_t>(width), 0xEE);
    }
    return out;
}

// Headers and palette of a BMP that declares width x height pixels but holds no pixel rows.
Bytes headerDeclaring(std::int32_t width, std::int32_t height)
{
    Bytes file = handMadeBmp(40, 4, 1);
    // 1078 bytes is exactly the headers and 256 palette entries, so the single 4-byte row goes.
    file.resize(14 + 40 + 1024);
    for (int i = 0; i < 4; ++i) {
        // Width sits at offset 18 and height at 22, low byte first. The unsigned cast lets a
        // negative height be shifted out as its two's complement bytes.
        file[18 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(width) >> (8 * i));
        file[22 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(height) >> (8 * i));
    }
    return file;
}

} // namespace

TEST(Bitmap, WriteThenReadGivesBackPixelsAndPalette)
{
    Bitmap source = bitmapFromRows({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {0, 0, 255, 0, 0}});
    source.palette[3] = {10, 20, 30, 40};
    const Bitmap back = parseBitmap(encodeBitmap(source), "t.bmp");
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, source.pixels);
    EXPECT_EQ(back.palette, source.palette);
    // Each row of 5 pixels takes 8 bytes once padded to a multiple of 4, after 1078 bytes of
    // headers and palette.
    EXPECT_EQ(encodeBitmap(source).size(), 1078u + 8 * 3);
}

TEST(Bitmap, RowsAreStoredBottomUpOrTopDownByTheHeightSign)
{
    const Bitmap bottomUp = parseBitmap(handMadeBmp(40, 3, 2), "b.bmp");
    EXPECT_EQ(bottomUp.at(0, 0), 2); // top row is the last stored row
    EXPECT_EQ(bottomUp.at(2, 1), 1);
    const Bitmap topDown = parseBitmap(handMadeBmp(40, 3, -2), "t.bmp");
    // The sign only selects the row order; the height handed back is positive.
    EXPECT_EQ(topDown.height, 2);
    EXPECT_EQ(topDown.at(0, 0), 1);
    EXPECT_EQ(topDown.at(0, 1), 2);
}

TEST(Bitmap, AcceptsLargerInfoHeadersAndShortPalettes)
{
    for (std::uint32_t infoSize : {40u, 108u, 124u}) {
        const Bitmap b = parseBitmap(handMadeBmp(infoSize, 4, 1), "v.bmp");
        // Holds only if the palette is looked for after the declared header size: at a fixed
        // offset of 54, the longer headers would yield padding zeros.
        EXPECT_EQ(b.palette[5].green, 6) << infoSize;
    }
    const Bitmap shortPalette = parseBitmap(handMadeBmp(40, 4, 1, 8, 0, 16, 16), "s.bmp");
    EXPECT_EQ(shortPalette.palette[15].red, 17);
    EXPECT_EQ(shortPalette.palette[16], PaletteEntry{});
    EXPECT_EQ(shortPalette.at(0, 0), 1);
}

TEST(Bitmap, RejectsWhatItCannotReadWithTheFileNameAndReason)
{
    Bytes truncated = handMadeBmp(40, 4, 4);
    // 4 x 4 pixels need 16 bytes, so this leaves the array one byte short.
    truncated.resize(truncated.size() - 1);
    Bytes notBmp = handMadeBmp(40, 4, 1);
    notBmp[0] = 'X';
    const struct {
        const char* label;
        Bytes file;
        const char* reason;
    } cases[] = {
        {"not a BMP", notBmp, "not a BMP or PNG picture"},
        {"24 bits", handMadeBmp(40, 4, 1, 24), "is a true-colour picture (24 bits per pixel)"},
        {"2 bits", handMadeBmp(40, 4, 1, 2), "2 bits per pixel"},
        {"JPEG inside", handMadeBmp(40, 4, 1, 8, 4), "holds a JPEG picture"},
        {"short header", handMadeBmp(8, 4, 1), "info header of 8 bytes"},
        {"zero width", handMadeBmp(40, 0, 1), "invalid width"},
        {"zero height", handMadeBmp(40, 4, 0), "invalid height"},
        {"too many colours", handMadeBmp(40, 4, 1, 8, 0, 300), "300 colours"},
        {"truncated pixels", truncated, "pixel array is cut short"},
        {"empty", Bytes{}, "not a BMP or PNG picture"},
    };
    for (const auto& c : cases) {
        try {
            parseBitmap(c.file, "frames/x.bmp");
            ADD_FAILURE() << c.label << ": accepted";
        } catch (const Error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("frames/x.bmp"), std::string::npos) << c.label << ": " << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << c.label << ": " << what;
        }
    }
}

TEST(Bitmap, MissingFileNamesThePath)
{
    try {
        readBitmap("/nonexistent/frame.bmp");
        FAIL();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/frame.bmp"), std::string::npos);
    }
}

// Sizes are checked from the header alone, so neither the size read nor the full read allocates
// anything of the declared size; the message names the file and what the size would need.
TEST(Bitmap, DeclaredSizesBeyondTheLimitsAreRefusedFromTheHeader)
{
    // 16777216 x 65 keeps each side within its limit and fails on bytes alone, one row above
    // 16777216 x 64 = 1073741824. 65536 x 65536 is 2 to the power 32, which would wrap to 0 in
    // 32-bit arithmetic.
    const struct {
        std::int32_t width;
        std::int32_t height;
        const char* reason;
    } cases[] = {
        {2000000000, 1, "picture of 2000000000 x 1 pixels: a side of more than 16777216 pixels cannot be held"},
        {1, -2000000000, "picture of 1 x 2000000000 pixels: a side of more than 16777216 pixels cannot be held"},
        {kMaxPictureSide, 65,
            "picture of 16777216 x 65 pixels needs 1090519040 bytes (1.0 GiB); a picture may take at most 1073741824"},
        {65536, 65536, "picture of 65536 x 65536 pixels needs 4294967296 bytes (4.0 GiB)"},
    };
    for (const auto& c : cases) {
        const Bytes file = headerDeclaring(c.width, c.height);
        const std::string expected = std::string("frames/x.bmp: ") + c.reason;
        for (const bool pixels : {false, true}) {
            try {
                pixels ? static_cast<void>(parseBitmap(file, "frames/x.bmp"))
                       : static_cast<void>(parseBitmapInfo(file, "frames/x.bmp"));
                ADD_FAILURE() << c.reason << ": accepted";
            } catch (const Error& e) {
                // rfind with position 0 matches only at the start, so text after the expected part
                // is allowed.
                EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
            }
        }
    }
}

TEST(Bitmap, SizesUpToTheLimitsAreRead)
{
    // The largest picture by pixel count, size read only.
    const BitmapInfo largest = parseBitmapInfo(headerDeclaring(kMaxPictureSide, 64), "l.bmp");
    EXPECT_EQ(largest.width, kMaxPictureSide);
    EXPECT_EQ(largest.height, 64);

    // Wider than the 16-bit sizes of frame headers: read in full.
    const Bitmap wide = parseBitmap(handMadeBmp(40, 70000, 2), "w.bmp");
    EXPECT_EQ(wide.width, 70000);
    EXPECT_EQ(wide.at(69999, 0), 2);
    EXPECT_EQ(wide.at(69999, 1), 1);
}
