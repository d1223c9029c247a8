/*
 * Tests which kinds of BMP can be read and what they turn into: packed indices, true colour with
 * and without alpha, OS/2 headers, and kinds that are refused by name. Each case fills a
 * BmpFields, test::buildBmp turns it into file bytes, and the parser's result is compared with the
 * expected picture or message. Indexed pictures go through parseBitmap; true-colour ones go
 * through parsePicture and must come back as an RgbaImage.
 */
#include "core/bitmap.h"
#include "core/error.h"
#include "core/picture.h"
#include "tests/support/picture_files.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <array>

using namespace spritel;
using spritel::test::BmpFields;

namespace {

// Compression 3 means red, green and blue masks here, but with a 64-byte OS/2 header and 1 bit per
// pixel it means Huffman coding, as the last test expects.
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;

using Rgba = std::array<std::uint8_t, 4>;

// A palette whose entries all differ in every byte (entry 0 included).
Palette distinctPalette()
{
    Palette palette{};
    // 7 is odd, so i * 7 cut to a byte takes a different value for each i; entry 100 gives 700 -
    // 512 = 188. Entry 0 has 255 in its second byte, which tells it apart from a zeroed entry.
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                      static_cast<std::uint8_t>(i * 7), 0};
    return palette;
}

// `bitmap`'s palette with the entries from `count` on zero.
Palette firstEntries(const Palette& palette, std::size_t count)
{
    Palette kept{};
    std::copy(palette.begin(), palette.begin() + static_cast<std::ptrdiff_t>(count), kept.begin());
    return kept;
}

// Fills pixels from a formula in both coordinates, reduced to stay below 2 to the power bits: at 4
// bits, pixel (3, 2) is (9 + 10 + 1) % 16 = 4. bits may be at most 8, as the palette has 256
// entries.
Bitmap patterned(std::int32_t width, std::int32_t height, unsigned bits)
{
    Bitmap bitmap(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            bitmap.at(x, y) = static_cast<std::uint8_t>((x * 3 + y * 5 + 1) % (1 << bits));
    bitmap.palette = firstEntries(distinctPalette(), std::size_t{1} << bits);
    return bitmap;
}

} // namespace

TEST(BmpKinds, OneAndFourBitPixelsBecomeIndices)
{
    for (const unsigned bits : {1u, 4u}) {
        for (const bool topDown : {false, true}) {
            SCOPED_TRACE(std::to_string(bits) + (topDown ? " bits, top-down" : " bits, bottom-up"));
            // 11 pixels: a partly filled last byte, then row padding.
            const Bitmap picture = patterned(11, 3, bits);
            BmpFields fields;
            fields.width = 11;
            fields.height = topDown ? -3 : 3;
            fields.bitCount = static_cast<std::uint16_t>(bits);
            fields.palette = test::paletteEntries(picture.palette, std::size_t{1} << bits);
            // The row order must match the sign of fields.height set above. 11 pixels of 1 bit
            // take 2 bytes and 11 of 4 bits take 6, so a stored row is padded to 4 or 8 bytes.
            fields.pixels = test::packRows(picture, bits, 4, !topDown);
            const Bitmap read = parseBitmap(test::buildBmp(fields), "p.bmp");
            EXPECT_EQ(read.width, 11);
            EXPECT_EQ(read.height, 3);
            EXPECT_EQ(read.pixels, picture.pixels);
            EXPECT_EQ(read.palette, picture.palette);
        }
    }
}

// Stored bytes written out by hand: the leftmost pixel sits in the high bits, and an index past
// a short palette stays as it is.
TEST(BmpKinds, PackedPixelsReadLeftmostFromTheHighBits)
{
    // 0xA5 is 10100101 and the top two bits of 0xC0 are 11, which gives the ten indices listed. In
    // the 4-bit row, 0x19 0x20 splits into 1, 9, 2, where 9 lies past the 3 colours declared.
    const struct {
        std::uint16_t bits;
        std::int32_t width;
        std::uint32_t colours;
        Bytes row;
        std::vector<std::uint8_t> indices;
    } cases[] = {
        {1, 10, 2, {0xA5, 0xC0, 0x00, 0x00}, {1, 0, 1, 0, 0, 1, 0, 1, 1, 1}},
        {4, 3, 3, {0x19, 0x20, 0x00, 0x00}, {1, 9, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        BmpFields fields;
        fields.width = c.width;
        fields.bitCount = c.bits;
        fields.colorsUsed = c.colours;
        fields.palette = test::paletteEntries(distinctPalette(), c.colours);
        fields.pixels = c.row;
        const Bitmap read = parseBitmap(test::buildBmp(fields), "p.bmp");
        EXPECT_EQ(read.pixels, c.indices);
        EXPECT_EQ(read.palette, firstEntries(distinctPalette(), c.colours));
    }
}

TEST(BmpKinds, TrueColourPixelsReadAsRgba)
{
    // Alpha counts only if some pixel has a non-zero one: a picture with zero throughout comes out
    // opaque, while in the V5 case the two zero words stay transparent because others carry alpha.
    // Narrow channels are widened to 0..255: 0x4210 holds 16 of 31 in each channel and gives 132,
    // and 0x0400 holds green 32 of 63 and gives 130.
    const struct {
        const char* label;
        std::uint32_t infoSize;
        std::uint16_t bits;
        std::uint32_t compression;
        // In the order red, green, blue, alpha; empty when the pixel layout follows from the bit
        // count.
        std::vector<std::uint32_t> masks;
        std::array<std::uint32_t, 4> words; // top left, top right, bottom left, bottom right
        std::array<Rgba, 4> expected;
    } cases[] = {
        {"24 bits", 40, 24, 0, {}, {0x112233, 0x445566, 0x000000, 0xFFFFFF},
         {Rgba{0x11, 0x22, 0x33, 255}, {0x44, 0x55, 0x66, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}},
        {"32 bits, 4th byte zero throughout: opaque", 40, 32, 0, {}, {0x00112233, 0x00445566, 0, 0},
         {Rgba{0x11, 0x22, 0x33, 255}, {0x44, 0x55, 0x66, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}}},
        {"32 bits, 4th byte alpha", 40, 32, 0, {}, {0x80112233, 0x00445566, 0xFF000000, 0x01FFFFFF},
         {Rgba{0x11, 0x22, 0x33, 0x80}, {0x44, 0x55, 0x66, 0}, {0, 0, 0, 255}, {255, 255, 255, 1}}},
        {"32-bit masks after a 40-byte header, no alpha mask", 40, 32, kBitFields, {0x000000FF, 0x0000FF00, 0x00FF0000},
         {0xFF332211, 0x00000011, 0, 0},
         {Rgba{0x11, 0x22, 0x33, 255}, {0x11, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}}},
        {"32-bit masks with alpha in a V5 header", 124, 32, kBitFields, {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
         {0x11223340, 0x112233FF, 0, 0},
         {Rgba{0x11, 0x22, 0x33, 0x40}, {0x11, 0x22, 0x33, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"32-bit alpha masks whose alpha is zero throughout: opaque", 40, 32, kAlphaBitFields,
         {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, {0x00112233, 0, 0, 0},
         {Rgba{0x11, 0x22, 0x33, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}}},
        {"16 bits 5-5-5", 40, 16, 0, {}, {0x7C00, 0x03E0, 0x801F, 0x4210},
         {Rgba{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {132, 132, 132, 255}}},
        {"16 bits 5-6-5 in a 56-byte header", 56, 16, kBitFields, {0xF800, 0x07E0, 0x001F, 0},
         {0xF800, 0x07E0, 0x0400, 0x001F},
         {Rgba{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 130, 0, 255}, {0, 0, 255, 255}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BmpFields fields;
        fields.infoSize = c.infoSize;
        fields.width = 2;
        fields.height = 2;
        fields.bitCount = c.bits;
        fields.compression = c.compression;
        fields.masks = c.masks;
        // Rows bottom-up, each padded to 4 bytes.
        for (const std::size_t first : {2u, 0u}) {
            // words lists the top row first, so starting at 2 stores the bottom row first. Bytes
            // go low first: 0x112233 is stored as 33 22 11, blue in front.
            for (std::size_t i = first; i < first + 2; ++i)
                for (int b = 0; b < c.bits / 8; ++b)
                    fields.pixels.push_back(static_cast<std::uint8_t>(c.words[i] >> (8 * b)));
            while (fields.pixels.size() % 4 != 0)
                fields.pixels.push_back(0);
        }
        const Picture read = parsePicture(test::buildBmp(fields), "t.bmp");
        const auto* image = std::get_if<RgbaImage>(&read);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->width, 2);
        ASSERT_EQ(image->height, 2);
        for (int i = 0; i < 4; ++i) {
            const auto px = image->at(i % 2, i / 2);
            EXPECT_EQ(Rgba({px[0], px[1], px[2], px[3]}), c.expected[static_cast<std::size_t>(i)]) << "pixel " << i;
        }
    }
}

TEST(BmpKinds, Os2HeadersReadLikeWindowsHeaders)
{
    // A 12-byte core header has no colour count and stores three bytes per palette entry, so the
    // 20 entries of the third case can be told only from the 60 bytes between header and pixels.
    const struct {
        const char* label;
        std::uint32_t infoSize;
        std::uint16_t bits;
        std::size_t paletteEntries;
    } cases[] = {
        {"core header, 8 bits", 12, 8, 256},
        {"core header, 4 bits", 12, 4, 16},
        {"core header, palette ending where the pixels begin", 12, 8, 20},
        {"OS/2 2.x, 16 bytes", 16, 8, 256},
        {"OS/2 2.x, 64 bytes", 64, 4, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Bitmap picture = patterned(7, 3, c.bits);
        // Replaces the palette that patterned made for the bit count. With 20 entries, pixel (6,
        // 2) has index 18 + 10 + 1 = 29, which must be kept although no entry is stored for it.
        picture.palette = firstEntries(distinctPalette(), c.paletteEntries);
        BmpFields fields;
        fields.infoSize = c.infoSize;
        fields.width = 7;
        fields.height = 3;
        fields.bitCount = c.bits;
        fields.palette = test::paletteEntries(picture.palette, c.paletteEntries);
        fields.pixels = test::packRows(picture, c.bits, 4, true);
        const Bitmap read = parseBitmap(test::buildBmp(fields), "os2.bmp");
        EXPECT_EQ(read.pixels, picture.pixels);
        EXPECT_EQ(read.palette, picture.palette);
    }
}

TEST(BmpKinds, KindsItCannotReadAreNamed)
{
    auto fields = [](std::uint16_t bits, std::uint32_t compression, std::uint32_t infoSize = 40) {
        BmpFields f;
        f.infoSize = infoSize;
        f.bitCount = bits;
        f.compression = compression;
        f.pixels.assign(4, 0);
        return f;
    };
    BmpFields topDownRle = fields(8, 1);
    topDownRle.height = -2;
    BmpFields scatteredMask = fields(16, kBitFields);
    // 0x0015 is 10101 in binary, so its set bits have gaps.
    scatteredMask.masks = {0x7C00, 0x03E0, 0x0015};
    BmpFields wideMask = fields(16, kBitFields);
    wideMask.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
    BmpFields noMasks = fields(32, kBitFields);
    // With neither masks nor pixel bytes, nothing follows the header that could be read as masks.
    noMasks.pixels.clear();
    BmpFields shortPixels = fields(24, 0);
    shortPixels.width = 2;
    // Two 24-bit pixels take 6 bytes, padded to 8, so 7 is one byte short.
    shortPixels.pixels.assign(7, 0);

    const struct {
        const char* label;
        BmpFields fields;
        std::string what;
    } cases[] = {
        {"JPEG inside", fields(0, 4),
         "holds a JPEG picture (compression 4), which Spritel does not read inside a BMP; save it as a plain BMP or a PNG"},
        {"PNG inside", fields(0, 5), "holds a PNG picture (compression 5)"},
        {"2 bits", fields(2, 0), "2 bits per pixel; Spritel reads BMPs of 1, 4, 8, 16, 24 and 32 bits per pixel"},
        {"64 bits", fields(64, 0), "64 bits per pixel; Spritel reads"},
        {"RLE8 of 4 bits", fields(4, 1), "RLE8 compression with 4 bits per pixel; it needs 8"},
        {"RLE stored top-down", topDownRle, "RLE-compressed bitmap with a negative height (-2)"},
        {"OS/2 Huffman", fields(1, 3, 64), "OS/2 Huffman-compressed bitmap (compression 3)"},
        {"CMYK", fields(32, 11), "compression 11, which Spritel does not read"},
        {"mask not one run", scatteredMask, "colour mask 0x00000015 is not one run of bits"},
        {"mask wider than the pixel", wideMask, "colour mask 0x00FF0000 does not fit in 16 bits per pixel"},
        {"masks cut short", noMasks, "bit-field masks are cut short"},
        {"13-byte header", fields(8, 0, 13), "unsupported BMP header (info header of 13 bytes"},
        {"pixels cut short", shortPixels, "pixel array is cut short (2 x 1 at 24 bits per pixel needs 8 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string error = test::pictureErrorOf(test::buildBmp(c.fields), "frames/x.bmp");
        // The message has to start with the path and the reason; wording after that is free.
        EXPECT_EQ(error.rfind("frames/x.bmp: " + c.what, 0), 0u) << error;
    }
}
