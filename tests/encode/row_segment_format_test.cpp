#include "encode/row_segment_format.h"

#include "core/error.h"
#include "core/limits.h"
#include "decode/frame_decode.h"
#include "encode/frame_record.h"
#include "tests/encode/record_test_helpers.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace spritel {
namespace {

using test::bitmapFromRows;
using test::cat;
using test::payloadOf;
using test::repeated;

RowSegmentParams paramsFor(const Bitmap& bitmap, ManualOffsets offsets = {})
{
    return {static_cast<std::uint16_t>(bitmap.width), static_cast<std::uint16_t>(bitmap.height), offsets};
}

// Row data of a record that stores a single row: the payload after its one table entry.
Bytes singleRowData(const Bytes& record)
{
    EXPECT_EQ(parseFrameHeader(record).height, 1u);
    EXPECT_EQ(readU32(record, 32), 4u);
    return Bytes(record.begin() + 36, record.end());
}

Bytes literal(std::uint8_t index, std::size_t count) { return cat({{255, static_cast<std::uint8_t>(count - 1)}, repeated(index, count)}); }

TEST(RowSegmentFormat, WorkedExampleByteForByte)
{
    const Bitmap bitmap = bitmapFromRows({{0, 0, 0, 0}, {0, 9, 9, 1}, {0, 0, 1, 0}});
    const Bytes record = encodeRowSegmentFrame(bitmap, paramsFor(bitmap));

    const Bytes expected = {
        20, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 0, // data size, format, full width, full height
        3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,  // width, height, left and top margins
        8, 0, 0, 0, 14, 0, 0, 0,                         // row table
        255, 1, 9, 9, 1, 0,                              // row 2
        0, 0, 1, 0, 0, 0,                                // row 3
    };
    EXPECT_EQ(record, expected);
}

TEST(RowSegmentFormat, RunsSplitAt254)
{
    const struct {
        std::size_t length;
        Bytes segments;
    } cases[] = {
        {1, {0, 0}},
        {254, {0, 253}},
        {255, {0, 253, 0, 0}},
        {508, {0, 253, 0, 253}},
        {509, {0, 253, 0, 253, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("run of " + std::to_string(c.length));
        // Index 0 inside an opaque frame of index 9, and index 3 filling the row on its own.
        const Bitmap framed = bitmapFromRows({cat({{9}, repeated(0, c.length), {9}})});
        EXPECT_EQ(singleRowData(encodeRowSegmentFrame(framed, paramsFor(framed))),
            cat({literal(9, 1), c.segments, literal(9, 1)}));

        Bytes threes = c.segments;
        for (std::size_t i = 0; i < threes.size(); i += 2)
            threes[i] = 3;
        const Bitmap plain = bitmapFromRows({repeated(3, c.length)});
        if (c.length > 1) { // a one-pixel row opaque only in column 0 also takes the column past it
            EXPECT_EQ(singleRowData(encodeRowSegmentFrame(plain, paramsFor(plain))), threes);
        }
    }
}

TEST(RowSegmentFormat, LiteralsSplitAt255)
{
    const struct {
        std::size_t length;
        Bytes segments;
    } cases[] = {
        {2, literal(200, 2)},
        {255, literal(200, 255)},
        {256, cat({literal(200, 255), literal(200, 1)})},
        {510, cat({literal(200, 255), literal(200, 255)})},
        {511, cat({literal(200, 255), literal(200, 255), literal(200, 1)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("literal stretch of " + std::to_string(c.length));
        const Bitmap bitmap = bitmapFromRows({repeated(200, c.length)});
        EXPECT_EQ(singleRowData(encodeRowSegmentFrame(bitmap, paramsFor(bitmap))), c.segments);
    }
}

TEST(RowSegmentFormat, IndicesZeroToSevenRunAndEightUpAreLiteral)
{
    const Bitmap bitmap = bitmapFromRows({{9, 7, 7, 8, 8, 8, 6, 1, 255, 0, 0, 7}});
    EXPECT_EQ(singleRowData(encodeRowSegmentFrame(bitmap, paramsFor(bitmap))),
        (Bytes{255, 0, 9, 7, 1, 255, 2, 8, 8, 8, 6, 0, 1, 0, 255, 0, 255, 0, 1, 7, 0}));
}

TEST(RowSegmentFormat, FullyTransparentPictureIsAHeaderOnly)
{
    const Bitmap bitmap(5, 3);
    const Bytes record = encodeRowSegmentFrame(bitmap, paramsFor(bitmap));
    ASSERT_EQ(record.size(), 32u);
    EXPECT_EQ(parseFrameHeader(record), (FrameHeader{0, 1, 5, 3, 6, 0, 0, 3}));
}

TEST(RowSegmentFormat, OpaqueTopRowStartsTheTable)
{
    const Bitmap bitmap = bitmapFromRows({{0, 9, 0}, {0, 0, 0}, {0, 0, 0}});
    const Bytes record = encodeRowSegmentFrame(bitmap, paramsFor(bitmap));
    EXPECT_EQ(parseFrameHeader(record), (FrameHeader{13, 1, 3, 3, 1, 2, 1, 0}));
    // The row below the last opaque one is stored as a run of index 0 over the box width.
    EXPECT_EQ(payloadOf(record), (Bytes{8, 0, 0, 0, 11, 0, 0, 0, 255, 0, 9, 0, 0}));
}

TEST(RowSegmentFormat, StoredTransparentRowSpansTheBoxWidth)
{
    const Bitmap bitmap = bitmapFromRows({
        {0, 0, 0, 0, 0, 0},
        {0, 9, 0, 0, 0, 0},
        {0, 0, 0, 0, 9, 0},
        {0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0},
    });
    const Bytes record = encodeRowSegmentFrame(bitmap, paramsFor(bitmap));
    EXPECT_EQ(parseFrameHeader(record), (FrameHeader{24, 1, 6, 5, 4, 3, 1, 1}));
    EXPECT_EQ(payloadOf(record),
        (Bytes{12, 0, 0, 0, 17, 0, 0, 0, 22, 0, 0, 0, 255, 0, 9, 0, 2, 0, 2, 255, 0, 9, 0, 3}));
}

// With nothing opaque right of column 0 the right bound is the width + 1, clamped to the stored
// row length (the width rounded up to a multiple of 4); the extra column reads index 0.
TEST(RowSegmentFormat, ColumnPastTheWidthReadsIndexZero)
{
    const struct {
        int width;
        std::uint32_t boxWidth;
    } cases[] = {{1, 2}, {4, 4}, {5, 6}, {6, 7}, {7, 8}, {8, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.width));
        Bitmap bitmap(c.width, 1);
        bitmap.at(0, 0) = 9;
        const Bytes record = encodeRowSegmentFrame(bitmap, paramsFor(bitmap));
        EXPECT_EQ(parseFrameHeader(record).width, c.boxWidth);
        EXPECT_EQ(singleRowData(record), cat({literal(9, 1), {0, static_cast<std::uint8_t>(c.boxWidth - 2)}}));
    }
}

TEST(RowSegmentFormat, ManualOffsetsMayMakeMarginsNegative)
{
    Bitmap bitmap(10, 8);
    bitmap.at(4, 5) = 9;
    const Bytes record = encodeRowSegmentFrame(bitmap, paramsFor(bitmap, {10, -3}));
    const FrameHeader header = parseFrameHeader(record);
    EXPECT_EQ(header.leftMargin, -6);
    EXPECT_EQ(header.topMargin, 8);
}

TEST(RowSegmentFormat, FullSizeComesFromTheParametersNotTheBitmap)
{
    const Bitmap bitmap = bitmapFromRows({{9, 9}});
    const Bytes record = encodeRowSegmentFrame(bitmap, {640, 480, {}});
    const FrameHeader header = parseFrameHeader(record);
    EXPECT_EQ(header.fullWidth, 640u);
    EXPECT_EQ(header.fullHeight, 480u);
    EXPECT_EQ(header.width, 2u);
    EXPECT_EQ(header.height, 1u);
}

// On a fixed canvas the box is measured on the canvas, and the canvas costs nothing by itself:
// a small frame on the largest canvas keeps a small box, and one opaque only in column 0 takes
// the canvas width.
TEST(RowSegmentFormat, SmallFrameOnTheLargestCanvas)
{
    const Bitmap corners = bitmapFromRows({{9, 0}, {0, 200}});
    const Bytes expected = {
        24, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, // data size, format, full width, full height
        2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // width, height, left and top margins
        12, 0, 0, 0, 17, 0, 0, 0, 22, 0, 0, 0,           // row table
        255, 0, 9, 0, 0,                                 // row 1
        0, 0, 255, 0, 200,                               // row 2
        0, 1,                                            // row 3, below the picture
    };
    EXPECT_EQ(encodeRowSegmentFrame(CanvasView(corners, kMaxCanvasSide, kMaxCanvasSide), {2, 2, {}}), expected);

    const Bitmap columnZero = bitmapFromRows({{9, 0}, {0, 0}});
    const Bytes record = encodeRowSegmentFrame(CanvasView(columnZero, kMaxCanvasSide, kMaxCanvasSide), {2, 2, {}});
    const DecodedFrame frame = decodeFrameRecord(record);
    EXPECT_EQ(frame.header.width, static_cast<std::uint32_t>(kMaxCanvasSide));
    EXPECT_EQ(frame.header.height, 2u);
    EXPECT_EQ(frame.box.at(0, 0), 9);
    EXPECT_EQ(std::count(frame.box.pixels.begin(), frame.box.pixels.end(), 0), 2 * kMaxCanvasSide - 1);
}

// A column opaque in every row, on a canvas as wide as it gets: every stored row spans the
// canvas, so the record would need far more than a 32-bit data size counts. It is refused from
// the box's size, before any row is stored.
TEST(RowSegmentFormat, BoxBeyondTheDataSizeIsRefusedBeforeItsRowsAreStored)
{
    const Bitmap column(1, 1000000, 9);
    try {
        encodeRowSegmentFrame(CanvasView(column, kMaxCanvasSide, kMaxCanvasSide), {1, 0, {}});
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("box of 16777216 x 1000001 pixels takes at least"), std::string::npos) << message;
        EXPECT_NE(message.find("at most 4.0 GiB"), std::string::npos) << message;
    }
}

} // namespace
} // namespace spritel
