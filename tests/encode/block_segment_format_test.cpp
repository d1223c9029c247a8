#include "encode/block_segment_format.h"

#include "core/error.h"
#include "core/limits.h"
#include "decode/frame_decode.h"
#include "encode/frame_record.h"
#include "tests/encode/record_test_helpers.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spritel {
namespace {

using test::bitmapFromRows;
using test::cat;
using test::payloadOf;
using test::repeated;

Bytes encode(const Bitmap& bitmap, ManualOffsets offsets = {})
{
    return encodeBlockSegmentFrame(bitmap, offsets, "frame 1 (object.bmp)");
}

// The bytes of one 32-pixel block: the picture is an opaque row of index 200 (one literal
// block of 33 bytes) followed by the block under test, so both rows are stored.
Bytes encodedBlock(const Bytes& pixels)
{
    const Bytes record = encode(bitmapFromRows({repeated(200, 32), pixels}));
    EXPECT_EQ(readU16(record, 32), 6u);
    EXPECT_EQ(readU16(record, 34), 6u + 33u);
    return Bytes(record.begin() + 32 + 6 + 33, record.end());
}

TEST(BlockSegmentFormat, WorkedExampleByteForByte)
{
    const Bitmap bitmap = bitmapFromRows({
        repeated(0, 32),
        cat({repeated(0, 10), repeated(1, 3), {9, 7, 6}, repeated(0, 16)}),
        repeated(5, 32),
    });
    const Bytes expected = {
        14, 0, 0, 0, 3, 0, 0, 0, 32, 0, 0, 0, 3, 0, 0, 0, // data size, format, full width, full height
        32, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,  // width, height, left and top margins
        6, 0, 13, 0, 14, 0,                               // block table
        9, 34, 225, 9, 7, 192, 15,                        // row 2
        191,                                              // row 3
    };
    EXPECT_EQ(encode(bitmap), expected);
}

TEST(BlockSegmentFormat, BlockCases)
{
    Bytes alternating, alternatingCodes;
    Bytes literalPairs, literalPairCodes;
    for (int i = 0; i < 16; ++i) {
        alternating.insert(alternating.end(), {0, 1});
        alternatingCodes.insert(alternatingCodes.end(), {0, 32});
        literalPairs.insert(literalPairs.end(), {8, 0});
        literalPairCodes.insert(literalPairCodes.end(), {224, 8, 0});
    }
    const struct {
        std::string name;
        Bytes pixels;
        Bytes codes;
    } cases[] = {
        {"32 pixels of index 0", repeated(0, 32), {31}},
        {"32 pixels of index 200", repeated(200, 32), cat({{255}, repeated(200, 32)})},
        {"index 7 is a literal", cat({{7, 7}, repeated(0, 30)}), {225, 7, 7, 29}},
        {"alternating 0 and 1", alternating, alternatingCodes},
        {"the longest block: one-pixel literals between one-pixel runs", literalPairs, literalPairCodes},
        {"a run of every kind 0 to 6",
            cat({repeated(0, 2), repeated(1, 3), repeated(2, 1), repeated(3, 4), repeated(4, 5), repeated(5, 6),
                repeated(6, 11)}),
            {1, 34, 64, 99, 132, 165, 202}},
        {"runs back to back with literals", cat({{6, 7, 255, 6, 6}, repeated(4, 27)}), {192, 225, 7, 255, 193, 154}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.pixels.size(), 32u);
        EXPECT_EQ(encodedBlock(c.pixels), c.codes);
    }
}

TEST(BlockSegmentFormat, FullyTransparentPictureKeepsATableOfOneEntry)
{
    const Bytes record = encode(Bitmap(32, 2));
    ASSERT_EQ(record.size(), 34u);
    EXPECT_EQ(parseFrameHeader(record), (FrameHeader{2, 3, 32, 2, 32, 0, 0, 2}));
    EXPECT_EQ(payloadOf(record), (Bytes{2, 0}));
}

TEST(BlockSegmentFormat, TwoBlocksPerRowOfSixtyFourPixels)
{
    // Rows 1 and 2 of 4 are opaque: rows 1 to 3 are stored, six blocks, seven entries.
    const Bitmap bitmap = bitmapFromRows({
        repeated(0, 64),
        cat({repeated(3, 32), repeated(200, 32)}),
        cat({repeated(0, 63), {9}}),
        repeated(0, 64),
    });
    const Bytes record = encode(bitmap);
    EXPECT_EQ(parseFrameHeader(record), (FrameHeader{14 + 1 + 33 + 1 + 3 + 1 + 1, 3, 64, 4, 64, 3, 0, 1}));
    EXPECT_EQ(payloadOf(record), cat({
                                     {14, 0, 15, 0, 48, 0, 49, 0, 52, 0, 53, 0, 54, 0},
                                     {127, 255},
                                     repeated(200, 32),
                                     {31, 30, 224, 9, 31, 31},
                                 }));
}

// The last block of a row reaches past the width; those columns read index 0.
TEST(BlockSegmentFormat, ColumnsPastTheWidthReadIndexZero)
{
    const Bitmap bitmap = bitmapFromRows({repeated(200, 40)});
    const Bytes record = encode(bitmap);
    EXPECT_EQ(parseFrameHeader(record), (FrameHeader{6 + 33 + 10, 3, 40, 1, 40, 1, 0, 0}));
    EXPECT_EQ(payloadOf(record), cat({{6, 0, 39, 0, 49, 0}, {255}, repeated(200, 32), {231}, repeated(200, 8), {23}}));
}

TEST(BlockSegmentFormat, LeftMarginIsOnlyTheManualOffset)
{
    Bitmap bitmap(32, 6);
    bitmap.at(20, 4) = 9;
    const FrameHeader header = parseFrameHeader(encode(bitmap, {16, 10}));
    EXPECT_EQ(header.leftMargin, -16);
    EXPECT_EQ(header.topMargin, 4 - 10);
    EXPECT_EQ(header.height, 2u);
}

// A 32-pixel block whose codes take exactly `size` bytes (1 to 33).
Bytes blockOfSize(std::size_t size)
{
    if (size == 1)
        return repeated(1, 32);
    if (size == 2)
        return cat({repeated(1, 16), repeated(2, 16)});
    return cat({repeated(200, size - 2), repeated(1, 34 - size)});
}

// A one-block-wide picture, every row opaque, whose block table and data take `total` bytes.
Bitmap pictureOfDataSize(std::size_t total)
{
    constexpr std::size_t kPerRow = 2 + 33; // table entry and the largest block built here
    const std::size_t rows = (total - 2 + kPerRow - 1) / kPerRow;
    std::vector<Bytes> pixelRows(rows - 1, blockOfSize(33));
    pixelRows.push_back(blockOfSize(total - 2 - 2 * rows - 33 * (rows - 1)));
    return test::bitmapFromRows(pixelRows);
}

TEST(BlockSegmentFormat, DataOf65535BytesIsTheLargestAccepted)
{
    const Bytes record = encode(pictureOfDataSize(65535));
    ASSERT_EQ(record.size(), 32u + 65535u);
    EXPECT_EQ(parseFrameHeader(record).dataSize, 65535u);
    EXPECT_EQ(decodeFrameRecord(record).recordSize, record.size());

    try {
        encodeBlockSegmentFrame(pictureOfDataSize(65536), {}, "frame 7 (tower.bmp)");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("frame 7 (tower.bmp): ", 0), 0u) << message;
        EXPECT_NE(message.find("65536"), std::string::npos) << message;
    }
}

// Full canvas-width rows of a tall column on the widest canvas would take terabytes; the 16-bit
// limit is checked from the block count before any row is stored.
TEST(BlockSegmentFormat, CanvasTooWideIsRefusedBeforeItsRowsAreStored)
{
    const Bitmap column(1, 100000, 9);
    try {
        encodeBlockSegmentFrame(CanvasView(column, kMaxCanvasSide, 100000), {}, "frame 2 (mast.bmp)");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("frame 2 (mast.bmp): ", 0), 0u) << message;
        EXPECT_NE(message.find("take at least"), std::string::npos) << message;
        EXPECT_NE(message.find("at most 65535"), std::string::npos) << message;
    }
}

} // namespace
} // namespace spritel
