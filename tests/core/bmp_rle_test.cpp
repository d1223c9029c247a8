#include "core/bitmap.h"
#include "core/bmp_header.h"
#include "core/bmp_rle.h"
#include "core/error.h"
#include "core/picture.h"
#include "tests/support/allocation_count.h"
#include "tests/support/picture_files.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace spritel;
using spritel::test::bitmapFromRows;

namespace {

constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;

// An RLE stream and how many of each kind of step it holds.
struct RleStream {
    Bytes bytes;
    int runs = 0;
    int absoluteRuns = 0;
    int deltas = 0;
    int rowEnds = 0;
};

// A small RLE encoder, rows bottom-up. Index 0 is left unwritten where that is short: a row that
// is 0 to its end is ended early, a stretch of 4 or more zeros is a delta right, a row of zeros
// only is a delta up. 3 or more equal pixels make a run; other stretches of 3 or more an absolute
// run, shorter ones runs of one pixel. RLE4 runs repeat one index (both nibbles alike).
class RleEncoder {
public:
    RleEncoder(const Bitmap& bitmap, bool rle4) : bitmap_(bitmap), rle4_(rle4) {}

    RleStream encode()
    {
        for (std::int32_t stored = 0; stored < bitmap_.height; ++stored) {
            y_ = bitmap_.height - 1 - stored;
            if (zerosFrom(0) == bitmap_.width && stored + 1 < bitmap_.height) {
                emit({0, 2, 0, 1});
                ++out_.deltas;
                continue;
            }
            for (std::int32_t x = 0; x < bitmap_.width && zerosFrom(x) < bitmap_.width - x;)
                x += step(x);
            emit({0, 0});
            ++out_.rowEnds;
        }
        emit({0, 1});
        return out_;
    }

private:
    std::uint8_t pixel(std::int32_t x) const { return bitmap_.at(x, y_); }

    std::int32_t zerosFrom(std::int32_t x) const
    {
        std::int32_t n = 0;
        while (x + n < bitmap_.width && pixel(x + n) == 0)
            ++n;
        return n;
    }

    std::int32_t equalFrom(std::int32_t x) const
    {
        std::int32_t n = 1;
        while (x + n < bitmap_.width && n < 255 && pixel(x + n) == pixel(x))
            ++n;
        return n;
    }

    std::int32_t step(std::int32_t x)
    {
        if (const std::int32_t zeros = std::min(zerosFrom(x), 255); zeros >= 4) {
            emit({0, 2, static_cast<std::uint8_t>(zeros), 0});
            ++out_.deltas;
            return zeros;
        }
        if (const std::int32_t run = equalFrom(x); run >= 3) {
            emit({static_cast<std::uint8_t>(run), runByte(pixel(x))});
            ++out_.runs;
            return run;
        }
        std::int32_t end = x;
        while (end < bitmap_.width && end - x < 255 && equalFrom(end) < 3 && zerosFrom(end) < 4)
            ++end;
        const std::int32_t count = end - x;
        if (count < 3) {
            emit({1, runByte(pixel(x))});
            ++out_.runs;
            return 1;
        }
        emit({0, static_cast<std::uint8_t>(count)});
        Bytes data;
        for (std::int32_t i = 0; i < count; ++i) {
            if (!rle4_)
                data.push_back(pixel(x + i));
            else if (i % 2 == 0)
                data.push_back(static_cast<std::uint8_t>(pixel(x + i) << 4));
            else
                data.back() |= pixel(x + i);
        }
        if (data.size() % 2 != 0)
            data.push_back(0);
        emit(data);
        ++out_.absoluteRuns;
        return count;
    }

    std::uint8_t runByte(std::uint8_t index) const { return rle4_ ? static_cast<std::uint8_t>(index << 4 | index) : index; }

    void emit(const Bytes& bytes) { appendBytes(out_.bytes, bytes); }

    const Bitmap& bitmap_;
    const bool rle4_;
    std::int32_t y_ = 0;
    RleStream out_;
};

Bytes rleBmp(const Bitmap& bitmap, bool rle4, const Bytes& stream, std::int32_t height)
{
    test::BmpFields fields;
    fields.width = bitmap.width;
    fields.height = height;
    fields.bitCount = rle4 ? 4 : 8;
    fields.compression = rle4 ? kRle4 : kRle8;
    fields.palette = test::paletteEntries(bitmap.palette, rle4 ? 16 : 256);
    fields.pixels = stream;
    return test::buildBmp(fields);
}

Bytes rleBmp(const Bitmap& bitmap, bool rle4, const Bytes& stream)
{
    return rleBmp(bitmap, rle4, stream, bitmap.height);
}

// Runs, literal stretches, gaps of zeros, a row of zeros only, rows ending in zeros and rows
// filled to the end, on an odd width (RLE4 packs two pixels a byte).
Bitmap mixedPicture(int scale)
{
    Bitmap bitmap = bitmapFromRows({
        {7, 7, 7, 7, 7, 1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 9, 9, 8, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 3},
        {0, 0, 0, 0, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
        {12, 0, 13, 14, 0, 0, 15, 15, 15, 0, 0, 0, 0, 6, 1, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    });
    for (auto& p : bitmap.pixels)
        p = static_cast<std::uint8_t>(p * scale);
    bitmap.palette = test::greyPalette(1);
    return bitmap;
}

} // namespace

TEST(BmpRle, EncodedStreamsReadAsThePlainPicture)
{
    for (const bool rle4 : {false, true}) {
        SCOPED_TRACE(rle4 ? "RLE4" : "RLE8");
        Bitmap picture = mixedPicture(rle4 ? 1 : 17);
        if (rle4)
            std::fill(picture.palette.begin() + 16, picture.palette.end(), PaletteEntry{});
        const RleStream stream = RleEncoder(picture, rle4).encode();
        EXPECT_GT(stream.runs, 0);
        EXPECT_GT(stream.absoluteRuns, 0);
        EXPECT_GT(stream.deltas, 1);
        EXPECT_GT(stream.rowEnds, 0);

        const Picture read = parsePicture(rleBmp(picture, rle4, stream.bytes), "r.bmp");
        const auto* bitmap = std::get_if<Bitmap>(&read);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->width, picture.width);
        EXPECT_EQ(bitmap->height, picture.height);
        EXPECT_EQ(bitmap->pixels, picture.pixels);
        EXPECT_EQ(bitmap->palette, picture.palette);
    }
}

// Streams written out by hand, so that the reading of each step does not rest on the encoder
// above: delta goes right and up, absolute runs skip their padding, RLE4 takes the high nibble
// first, and a stream whose rows have all ended may stop without its end mark.
TEST(BmpRle, HandWrittenStreamsPlacePixelsWhereTheStepsSay)
{
    const struct {
        const char* label;
        bool rle4;
        std::int32_t width;
        Bytes stream;
        std::vector<std::vector<std::uint8_t>> rows; // top row first
    } cases[] = {
        {"RLE8", false, 4,
         {0, 3, 1, 2, 3, 0,  // bottom row: absolute 1 2 3, one byte of padding
          0, 0,              // end of row
          0, 2, 2, 1,        // two right, one up: the middle row stays 0
          2, 5,              // top row from column 2: 5 5
          0, 0},             // end of the last row, no end mark
         {{0, 0, 5, 5}, {0, 0, 0, 0}, {1, 2, 3, 0}}},
        {"RLE4", true, 5,
         {5, 0x12,                      // bottom row: 1 2 1 2 1
          0, 0,
          0, 5, 0x34, 0x56, 0x70, 0x00, // absolute 3 4 5 6 7, padded to 4 bytes
          0, 1},
         {{3, 4, 5, 6, 7}, {1, 2, 1, 2, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Bitmap expected = test::bitmapFromRows(c.rows);
        ASSERT_EQ(expected.width, c.width);
        const Bitmap read = parseBitmap(rleBmp(expected, c.rle4, c.stream), "h.bmp");
        EXPECT_EQ(read.pixels, expected.pixels);
    }
}

TEST(BmpRle, DamagedStreamsNameTheFileAndByteOffset)
{
    // A 4 x 3 picture; offsets are from the stream's start.
    const Bitmap picture(4, 3);
    const struct {
        const char* label;
        bool rle4;
        Bytes stream;
        std::size_t offset;
        std::string what;
    } cases[] = {
        {"ends before the end mark", false, {4, 1, 0, 0}, 4, "RLE8 stream ends before its end-of-picture mark"},
        {"cut inside a pair", false, {4, 1, 0, 0, 2}, 4, "RLE8 stream ends before its end-of-picture mark"},
        {"absolute run cut short", false, {0, 4, 1, 2}, 0,
         "RLE8 absolute run of 4 pixels is cut short by the end of the file"},
        {"delta cut short", false, {0, 2, 1}, 0, "RLE8 delta is cut short by the end of the file"},
        {"run after the last row", false, {0, 0, 0, 0, 0, 0, 2, 1}, 6, "RLE8 run of 2 pixels comes after the last row"},
        {"delta past the right edge", false, {2, 1, 0, 2, 3, 0}, 2,
         "RLE8 delta of 3 right and 0 up from column 2 of row 2 leaves the 4 x 3 picture"},
        {"delta above the top", false, {0, 0, 0, 2, 0, 2}, 2,
         "RLE8 delta of 0 right and 2 up from column 0 of row 1 leaves the 4 x 3 picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Bytes file = rleBmp(picture, c.rle4, c.stream);
        const std::size_t start = readU32(file, 10);
        EXPECT_EQ(test::pictureErrorOf(file, "frames/x.bmp"), "frames/x.bmp: byte " + std::to_string(start + c.offset) + ": " + c.what);
    }
}

// A few damaged bytes may declare a picture of hundreds of MiB: the stream is found damaged
// before the picture is allocated, by the full reader and by the reading note alike.
TEST(BmpRle, DamagedStreamsAreRefusedBeforeThePictureIsAllocated)
{
    constexpr std::int32_t kSide = 16384; // 256 MiB of pixels, within the reader's limits
    const struct {
        const char* label;
        bool rle4;
        Bytes stream;
        std::string what;
    } cases[] = {
        {"RLE8 without an end", false, {5, 7}, "RLE8 stream ends before its end-of-picture mark"},
        {"RLE4 absolute run cut short", true, {0, 8, 0x12}, "RLE4 absolute run of 8 pixels is cut short"},
        {"RLE8 delta cut short", false, {3, 1, 0, 2, 1}, "RLE8 delta is cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Bytes file = rleBmp(Bitmap(kSide, 1), c.rle4, c.stream, kSide);
        const std::size_t before = test::allocatedBytes();
        const std::string error = test::pictureErrorOf(file, "big.bmp");
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
        const BmpHeader header = parseBmpHeader(file, "big.bmp");
        EXPECT_THROW(checkBmpRle(file, header, "big.bmp"), Error);
        EXPECT_LT(test::allocatedBytes() - before, std::size_t{1} << 20) << "the messages and little else";
    }
}

// A run that passes the end of its row is cut at the row's end and the rest dropped, never
// wrapped onto the next row (writers put such runs into the row padding of odd widths). The
// decoder counts them; a run past the end of the picture stays damage (above).
TEST(BmpRle, RunsPastTheirRowEndAreCutThere)
{
    const struct {
        const char* label;
        bool rle4;
        std::int32_t width;
        Bytes stream;
        std::vector<std::vector<std::uint8_t>> rows; // top row first
        std::size_t cutRuns;
        std::size_t firstCut; // offset from the stream's start
    } cases[] = {
        {"RLE8 run", false, 3,
         {2, 7, 2, 8, 0, 0,  // bottom row: 7 7 8, the second 8 dropped
          3, 9, 0, 1},       // top row: 9 9 9
         {{9, 9, 9}, {7, 7, 8}}, 1, 2},
        {"RLE8 absolute run and a run on a full row", false, 3,
         {0, 4, 1, 2, 3, 4,  // bottom row: 1 2 3, the 4 dropped
          1, 5, 0, 0,        // no room left: dropped whole
          0, 1},
         {{0, 0, 0}, {1, 2, 3}}, 2, 0},
        {"RLE4 run into the padding of an odd width", true, 3,
         {4, 0x12, 0, 0,     // bottom row: 1 2 1, the last nibble dropped
          0, 3, 0x34, 0x50, 0, 1},
         {{3, 4, 5}, {1, 2, 1}}, 1, 0},
        {"RLE4 absolute run", true, 3,
         {0, 0,
          0, 5, 0x67, 0x89, 0xA0, 0x00, 0, 1}, // top row: 6 7 8; 9 and 10 dropped
         {{6, 7, 8}, {0, 0, 0}}, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Bitmap expected = test::bitmapFromRows(c.rows);
        ASSERT_EQ(expected.width, c.width);
        const Bytes file = rleBmp(expected, c.rle4, c.stream);
        EXPECT_EQ(parseBitmap(file, "odd.bmp").pixels, expected.pixels);

        const BmpHeader header = parseBmpHeader(file, "odd.bmp");
        Bitmap bitmap(expected.width, expected.height);
        const RleCutRuns cut = decodeBmpRle(file, header, "odd.bmp", bitmap);
        EXPECT_EQ(cut.count, c.cutRuns);
        EXPECT_EQ(cut.first, readU32(file, 10) + c.firstCut);
    }
}
