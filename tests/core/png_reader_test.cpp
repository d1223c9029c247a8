/*
 * Encodes small PNGs from chosen header fields and raw samples, parses them, and compares the
 * result with known pixels or an expected error. Indexed PNGs must come out as a Bitmap equal to
 * the one read from a BMP of the same picture, and true-colour or grey ones as an RgbaImage. The
 * damage tests start from a valid file and change or cut bytes at fixed PNG offsets, so each one
 * reaches a particular check in the reader.
 */
#include "core/bitmap.h"
#include "core/error.h"
#include "core/limits.h"
#include "core/picture.h"
#include "tests/support/picture_files.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <array>

using namespace spritel;
using spritel::test::PngFields;

namespace {

using Rgba = std::array<std::uint8_t, 4>;

} // namespace

TEST(PngReader, IndexedPngReadsAsTheSamePictureAsAn8BitBmp)
{
    const struct {
        std::uint8_t bits;
        bool interlaced;
        std::size_t paletteSize;
        std::vector<std::uint8_t> transparency;
    } cases[] = {
        {1, false, 2, {}},
        {2, false, 4, {}},
        {4, false, 16, {}},
        {8, false, 256, {}},
        {1, true, 2, {}},
        {4, true, 16, {0, 128}},
        // Indices past the palette stay as they are; tRNS leaves every index its role.
        {8, true, 40, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits" + (c.interlaced ? ", interlaced" : ""));
        // 13 x 9: rows end inside a byte at every depth, and every interlace pass has pixels.
        Bitmap picture(13, 9);
        // The remainder keeps each index within the depth: at 2 bits, pixel (1, 0) gives 10 % 4 =
        // 2. At 8 bits the largest is 12 * 7 + 8 * 11 + 3 = 175, so the 40-colour case does
        // contain indices past its palette.
        for (std::int32_t y = 0; y < picture.height; ++y)
            for (std::int32_t x = 0; x < picture.width; ++x)
                picture.at(x, y) = static_cast<std::uint8_t>((x * 7 + y * 11 + 3) % (1 << c.bits));
        // The three channels run differently, so swapped channels would show. Green falls from 200
        // to 73 at entry 255 without going below zero, while the third value wraps: 255 * 3 = 765
        // is stored as 253.
        for (std::size_t i = 0; i < c.paletteSize; ++i)
            picture.palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(200 - i / 2),
                                  static_cast<std::uint8_t>(i * 3), 0};

        PngFields fields;
        fields.width = 13;
        fields.height = 9;
        fields.bitDepth = c.bits;
        fields.interlaced = c.interlaced;
        fields.palette = test::paletteEntries(picture.palette, c.paletteSize);
        fields.transparency = c.transparency;
        fields.samples = test::packRows(picture, c.bits, 1, false);
        const Picture read = parsePicture(test::encodePng(fields), "i.png");
        // The BMP round trip is the reference, so both formats are held to the same width, height,
        // pixels and full palette, including the entries past the colours the PNG lists.
        const Bitmap bmp = parseBitmap(encodeBitmap(picture), "i.bmp");

        const auto* bitmap = std::get_if<Bitmap>(&read);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->width, bmp.width);
        EXPECT_EQ(bitmap->height, bmp.height);
        EXPECT_EQ(bitmap->pixels, bmp.pixels);
        EXPECT_EQ(bitmap->palette, bmp.palette);
    }
}

TEST(PngReader, TrueColourPngReadsAsRgba)
{
    // Samples are the packed bytes of one row. Grey is copied to all three colours, and a kind
    // without alpha reads as opaque, 255. Low depths are stretched to the full range: 0x1B holds
    // the 2-bit values 0, 1, 2 and 3, which become 0, 85, 170 and 255. Sixteen-bit samples come
    // down to 8 bits, so 0x8080 gives 128 and 0x1234 gives 0x12.
    const struct {
        const char* label;
        std::uint8_t colourType;
        std::uint8_t bitDepth;
        std::uint32_t width;
        Bytes samples;
        std::vector<Rgba> expected;
    } cases[] = {
        {"RGBA", 6, 8, 2, {10, 20, 30, 40, 50, 60, 70, 255}, {{10, 20, 30, 40}, {50, 60, 70, 255}}},
        {"RGB", 2, 8, 2, {10, 20, 30, 40, 50, 60}, {{10, 20, 30, 255}, {40, 50, 60, 255}}},
        {"grey", 0, 8, 2, {0, 200}, {{0, 0, 0, 255}, {200, 200, 200, 255}}},
        {"grey, 2 bits", 0, 2, 4, {0x1B}, {{0, 0, 0, 255}, {85, 85, 85, 255}, {170, 170, 170, 255}, {255, 255, 255, 255}}},
        {"grey and alpha", 4, 8, 2, {100, 0, 50, 255}, {{100, 100, 100, 0}, {50, 50, 50, 255}}},
        {"RGBA, 16 bits", 6, 16, 1, {0xFF, 0xFF, 0x80, 0x80, 0x00, 0x00, 0x12, 0x34}, {{255, 128, 0, 0x12}}},
        {"grey, 16 bits", 0, 16, 2, {0xAB, 0xAB, 0x00, 0x00}, {{0xAB, 0xAB, 0xAB, 255}, {0, 0, 0, 255}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PngFields fields;
        fields.width = c.width;
        fields.height = 1;
        fields.colourType = c.colourType;
        fields.bitDepth = c.bitDepth;
        fields.samples = c.samples;
        const Picture read = parsePicture(test::encodePng(fields), "t.png");
        const auto* image = std::get_if<RgbaImage>(&read);
        // get_if gives null when the picture was read as the other kind, so the test has to stop
        // here before the pointer is used.
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->width, static_cast<std::int32_t>(c.width));
        ASSERT_EQ(image->height, 1);
        for (std::size_t x = 0; x < c.expected.size(); ++x) {
            const auto px = image->at(static_cast<std::int32_t>(x), 0);
            // The parentheses around the braces are needed: the macro would otherwise split its
            // arguments at the commas between the channels.
            EXPECT_EQ(Rgba({px[0], px[1], px[2], px[3]}), c.expected[x]) << "pixel " << x;
        }
    }
}

TEST(PngReader, DamagedPngNamesTheFileAndTheReason)
{
    PngFields fields;
    fields.width = 40;
    fields.height = 40;
    fields.colourType = 2;
    // The bytes run through all 256 values before repeating, since 31 is odd, so the picture is
    // not one flat colour.
    for (int i = 0; i < 40 * 40 * 3; ++i)
        fields.samples.push_back(static_cast<std::uint8_t>(i * 31));
    const Bytes png = test::encodePng(fields);
    const std::size_t idat = test::pngChunkOffset(png, "IDAT");

    Bytes cutInPixels(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(idat + 30));
    // Twenty bytes are the 8-byte signature, the chunk's length and type, and the width; the
    // height is already missing.
    Bytes cutInHeader(png.begin(), png.begin() + 20);
    Bytes flippedPixelData = png;
    // XOR with a nonzero value changes the byte whatever it was, and the file keeps its length.
    flippedPixelData[idat + 20] ^= 0x5A;
    Bytes oversized = png;
    // The width is big-endian at bytes 16 to 19, after the signature and the chunk's length and
    // type. Setting its top byte turns 0x00000028 into 0x02000028, which is 33554472.
    oversized[16] = 0x02; // width 2^25 + 40

    const struct {
        const char* label;
        Bytes file;
    } cases[] = {
        {"cut in the pixel data", cutInPixels},
        {"cut in the header", cutInHeader},
        {"pixel data changed", flippedPixelData},
    };
    const std::string start = "frames/x.png: cannot read PNG: ";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string error = test::pictureErrorOf(c.file, "frames/x.png");
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // prefix.
        EXPECT_EQ(error.rfind(start, 0), 0u) << error;
        EXPECT_GT(error.size(), start.size() + 3) << "no reason given: " << error;
    }
    EXPECT_NE(test::pictureErrorOf(cutInPixels, "x.png").find("(the file is cut short)"), std::string::npos);
    // The declared size is checked before libspng allocates anything, with the message every
    // picture kind gives.
    EXPECT_EQ(test::pictureErrorOf(oversized, "frames/x.png"),
              "frames/x.png: picture of 33554472 x 40 pixels: a side of more than 16777216 pixels cannot be held");
}

TEST(PngReader, PixelDataTooShortForTheDeclaredSizeIsRefusedBeforeDecoding)
{
    // A valid header declaring 40 x 2^20 RGB pixels (120 MiB) over a few KiB of pixel data: no
    // compression gets there, so the picture must not be allocated.
    PngFields fields;
    fields.width = 40;
    fields.height = 40;
    fields.colourType = 2;
    fields.samples.assign(40 * 40 * 3, 7);
    Bytes png = test::encodePng(fields);
    // The height is at bytes 20 to 23, so byte 21 makes it 0x00100028, or 1048616. That is below
    // the limit of 16777216 for a side, so the size check lets it through and the pixel data check
    // has to refuse it.
    png[21] = 0x10; // height 2^20 + 40, refused before libspng reads the header (and its CRC)
    png = test::withChunkAfterHeader(png, "tEXt", {'a', 0, 'b'}); // the walk steps over other chunks

    const std::string error = test::pictureErrorOf(png, "frames/x.png");
    EXPECT_EQ(error.rfind("frames/x.png: cannot read PNG: ", 0), 0u) << error;
    // The number of bytes that precedes this text is left out of the check, as it depends on how
    // well the samples were compressed.
    EXPECT_NE(error.find("bytes of pixel data cannot hold 40 x 1048616 pixels (the file is cut short)"), std::string::npos)
        << error;
}
