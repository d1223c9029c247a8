/*
 * Checks that pictures are recognised by their content and that each reader takes or refuses what
 * it should. Small BMP and PNG files are built in memory, then parsed directly or written into a
 * temporary folder and read by path. A thrown Error is turned into text by a helper, so failures
 * are compared like any other value. The last test gives damaged files to both the full read,
 * which must fail, and the header read, which must still succeed.
 */
#include "core/bitmap.h"
#include "core/error.h"
#include "core/picture.h"
#include "tests/support/picture_files.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace spritel;
using spritel::test::TempDir;

namespace {

std::filesystem::path writeFile(const TempDir& dir, const std::string& name, const Bytes& bytes)
{
    const auto path = dir / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a reader opens the path. An existing file of that name is replaced.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

Bitmap smallPicture()
{
    Bitmap bitmap = test::bitmapFromRows({{1, 0, 3}, {2, 2, 1}});
    bitmap.palette = test::greyPalette(5);
    return bitmap;
}

Bytes trueColourBmp()
{
    test::BmpFields fields;
    fields.width = 3;
    fields.height = 2;
    fields.bitCount = 24;
    // Three pixels of 3 bytes make 9, padded to 12 because BMP rows end on a 4-byte boundary; two
    // rows take 24 bytes.
    fields.pixels.assign(2 * 12, 0x40);
    return test::buildBmp(fields);
}

Bytes rgbPng()
{
    test::PngFields fields;
    fields.width = 3;
    fields.height = 2;
    fields.colourType = 2;
    fields.samples.assign(3 * 2 * 3, 0x40);
    return test::encodePng(fields);
}

template <typename T>
std::string errorOf(T read)
{
    // Only Error is caught; an exception of another type escapes and fails the test.
    try {
        read();
    } catch (const Error& e) {
        return e.what();
    }
    return "(read without error)";
}

} // namespace

TEST(Picture, KindIsToldByTheFirstBytesNotTheName)
{
    TempDir dir;
    const Bitmap picture = smallPicture();
    const auto pngNamedBmp = writeFile(dir, "frame.bmp", test::indexedPng(picture, 8, 256));
    const auto bmpNamedPng = writeFile(dir, "frame.png", encodeBitmap(picture));
    for (const auto& path : {pngNamedBmp, bmpNamedPng}) {
        const Picture read = readPicture(path);
        ASSERT_TRUE(std::holds_alternative<Bitmap>(read)) << path;
        EXPECT_EQ(std::get<Bitmap>(read).pixels, picture.pixels) << path;
        EXPECT_EQ(readBitmap(path).pixels, picture.pixels) << path;
    }

    // No bytes at all, the signature of another format, and a lone B, which is just half of the BM
    // that opens a BMP.
    for (const Bytes& file : {Bytes{}, Bytes{'G', 'I', 'F', '8', '9', 'a'}, Bytes{'B'}}) {
        EXPECT_EQ(errorOf([&] { parsePicture(file, "x.gif"); }), "x.gif: not a BMP or PNG picture");
        EXPECT_EQ(errorOf([&] { parseBitmapInfo(file, "x.gif"); }), "x.gif: not a BMP or PNG picture");
    }
}

TEST(Picture, IndexedReadersRefuseTrueColourAndSayWhatItIs)
{
    TempDir dir;
    const auto bmp = writeFile(dir, "true.bmp", trueColourBmp());
    const auto png = writeFile(dir, "true.png", rgbPng());
    const std::string needsPalette = "; it needs a palette to be mapped onto";
    EXPECT_EQ(errorOf([&] { readBitmap(bmp); }),
              displayPath(bmp) + ": is a true-colour picture (24 bits per pixel)" + needsPalette);
    EXPECT_EQ(errorOf([&] { readBitmap(png); }),
              displayPath(png) + ": is a true-colour picture (PNG, RGB, 8 bits a channel)" + needsPalette);
    // readPicture takes both.
    EXPECT_TRUE(std::holds_alternative<RgbaImage>(readPicture(bmp)));
    EXPECT_TRUE(std::holds_alternative<RgbaImage>(readPicture(png)));
}

// The size-and-palette read never needs the pixels: each file here has them cut off or missing.
TEST(Picture, SizeAndPaletteComeFromTheHeadersAlone)
{
    TempDir dir;
    const Bitmap picture = smallPicture();

    test::BmpFields rle;
    rle.width = 3;
    rle.height = 2;
    rle.bitCount = 4;
    rle.compression = 2;
    rle.palette = test::paletteEntries(picture.palette, 16);
    // A 4-bit picture has 16 colours, so the expected palette is the first 16 entries of the
    // picture's and zeros after them.
    Palette rlePalette{};
    std::copy(picture.palette.begin(), picture.palette.begin() + 16, rlePalette.begin());

    Bytes trueColour = trueColourBmp();
    trueColour.resize(trueColour.size() - 5);

    // A PNG whose chunks before the pixels run past the first read of the file's start.
    const Bytes bigHeaders = test::withChunkAfterHeader(test::indexedPng(picture, 4, 16), "prVt", Bytes(20000, 'x'));
    Bytes indexedPng = bigHeaders;
    // Keeps nine bytes from the chunk's offset, one more than the eight that a PNG chunk's length
    // and type take up.
    indexedPng.resize(test::pngChunkOffset(bigHeaders, "IDAT") + 9);

    Bytes rgb = rgbPng();
    rgb.resize(test::pngChunkOffset(rgb, "IDAT") + 8);

    const struct {
        const char* label;
        Bytes file;
        bool indexed;
        Palette palette;
    } cases[] = {
        {"RLE4 BMP without its stream", test::buildBmp(rle), true, rlePalette},
        {"24-bit BMP cut short", trueColour, false, Palette{}},
        {"indexed PNG cut in its pixels", indexedPng, true, rlePalette},
        {"RGB PNG cut at its pixels", rgb, false, Palette{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto path = writeFile(dir, "frame", c.file);
        // The full read has to fail on the same file; otherwise the cut would have missed the
        // pixels and the checks below would prove nothing.
        EXPECT_NE(errorOf([&] { readPicture(path); }), "(read without error)");
        const BitmapInfo info = readBitmapInfo(path);
        EXPECT_EQ(info.width, 3);
        EXPECT_EQ(info.height, 2);
        EXPECT_EQ(info.indexed, c.indexed);
        EXPECT_EQ(info.palette, c.palette);
    }
}
