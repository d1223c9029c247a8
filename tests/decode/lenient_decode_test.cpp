// Records written otherwise than ours but plain in meaning: each decodes to the pixels it was
// made from, with notes saying what differs from our encoding.
#include "decode/def_reader.h"
#include "decode/frame_decode.h"

#include "compile/def_container.h"
#include "core/file_io.h"
#include "core/output_file.h"
#include "encode/block_segment_format.h"
#include "encode/row_segment_format.h"
#include "tests/decode/other_encoders.h"
#include "tests/encode/record_test_helpers.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spritel {
namespace {

using test::bitmapFromRows;
using test::cat;
using test::repeated;

using Texts = std::vector<std::string>;

// Rows 0 and 2 alike, runs of two indices and a stretch of high ones.
Bitmap smallBox()
{
    // In format 1, row 0 is a literal 9 9, a run of two 0s, a run of three 1s and a literal 200,
    // 11 bytes in all; row 3 is a single run, as index 7 still counts as a run index there.
    return bitmapFromRows({{9, 9, 0, 0, 1, 1, 1, 200}, {0, 0, 0, 0, 5, 5, 0, 0}, {9, 9, 0, 0, 1, 1, 1, 200}, {7, 7, 7, 7, 7, 7, 7, 7}});
}

struct LenientCase {
    std::string name;
    Bitmap box;
    Bytes record;
    Texts notes;
};

// Each record is read twice, once with pixels and once by checkFrameRecord without them, and both
// must give the same notes. Notes are compared as a list, so their order counts too.
void expectDecodesWithNotes(const std::vector<LenientCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const DecodedFrame frame = decodeFrameRecord(c.record);
            EXPECT_EQ(frame.box.width, c.box.width);
            EXPECT_EQ(frame.box.height, c.box.height);
            EXPECT_EQ(frame.box.pixels, c.box.pixels);
            EXPECT_EQ(frame.recordSize, c.record.size());
            // The format is needed for the wording: sharing is told of rows in format 1 and of
            // blocks in format 3.
            EXPECT_EQ(recordNoteTexts(frame.notes, frame.header.format), c.notes);
            const DecodedFrame checked = checkFrameRecord(c.record);
            EXPECT_EQ(checked.notes, frame.notes) << "checked without pixels, the same notes";
            EXPECT_TRUE(checked.box.pixels.empty());
        } catch (const DecodeError& e) {
            // A refusal becomes an ordinary failure here, so the remaining cases still run.
            ADD_FAILURE() << "refused at " << e.offset() << ": " << e.what();
        }
    }
}

TEST(LenientDecode, RowSegmentRecordsWrittenOtherwise)
{
    using Row = test::OtherRowSegments;
    const Bitmap box = smallBox();
    // The length byte holds the length less one, so 256 pixels just fit as 255, while our encoder
    // stops at 254 for runs and 255 for literals.
    const Bitmap longRun = bitmapFromRows({cat({repeated(0, 255), {9}}), cat({repeated(3, 256)})});
    const Bitmap longLiteral = bitmapFromRows({repeated(200, 256)});
    // With runs cut at 2, the three 1s of row 0 become runs of 2 and 1, which brings the note on
    // adjacent segments. In the last case the rows are laid out from the bottom up, so row 2's
    // data is written first and row 0 points at it.
    expectDecodesWithNotes({
        {"as ours", box, test::encodeRowSegmentsOtherwise(box, {}), {}},
        {"identical rows share one row's data", box, test::encodeRowSegmentsOtherwise(box, Row{.shareIdenticalRows = true}),
            {"rows share data"}},
        {"literals hold indices 0-7", box, test::encodeRowSegmentsOtherwise(box, Row{.literalsForAll = true}),
            {"literal holds low indices"}},
        {"runs of 255 and 256 pixels", longRun, test::encodeRowSegmentsOtherwise(longRun, Row{.longestRun = 256}),
            {"run longer than 254 pixels"}},
        {"a literal of 256 pixels", longLiteral,
            test::encodeRowSegmentsOtherwise(longLiteral, Row{.longestLiteral = 256}), {"literal longer than 255 pixels"}},
        {"bytes after the last row", box, test::encodeRowSegmentsOtherwise(box, Row{.trailing = {0, 0, 255}}),
            {"bytes no row reaches"}},
        {"rows stored last first", box, test::encodeRowSegmentsOtherwise(box, Row{.rowsLastFirst = true}),
            {"rows stand in another order than the table"}},
        {"runs cut short", box, test::encodeRowSegmentsOtherwise(box, Row{.longestRun = 2}),
            {"adjacent segments of one kind"}},
        {"shared, last first and with bytes after", box,
            test::encodeRowSegmentsOtherwise(box, Row{.shareIdenticalRows = true, .rowsLastFirst = true, .trailing = {1}}),
            {"rows share data", "rows stand in another order than the table", "bytes no row reaches"}},
    });
}

TEST(LenientDecode, BlockSegmentRecordsWrittenOtherwise)
{
    using Block = test::OtherBlockSegments;
    // Two blocks a row; the second row's blocks are alike, and the box's last 20 columns are padding.
    const Bitmap box = bitmapFromRows({cat({repeated(0, 10), {9, 7, 6, 1, 1}, repeated(0, 29)}), repeated(5, 44),
        cat({repeated(0, 10), {9, 7, 6, 1, 1}, repeated(0, 29)})});
    // Rows 0 and 2 are the same, so with sharing, blocks 4 and 5 point at the data of blocks 0 and
    // 1. At 44 pixels a row's second block has 12 real pixels and 20 of padding; padding of index
    // 9 brings a note but leaves the decoded box alone. A longest segment of 8 splits the opening
    // ten 0s into 8 and 2.
    expectDecodesWithNotes({
        {"as ours", box, test::encodeBlockSegmentsOtherwise(box, {}), {}},
        {"identical blocks share data", box, test::encodeBlockSegmentsOtherwise(box, Block{.shareIdenticalBlocks = true}),
            {"blocks share data"}},
        {"literals hold indices 0-6", box, test::encodeBlockSegmentsOtherwise(box, Block{.literalsForAll = true}),
            {"literal holds low indices"}},
        {"runs cut short", box, test::encodeBlockSegmentsOtherwise(box, Block{.longestSegment = 8}),
            {"adjacent segments of one kind"}},
        {"bytes after the last block", box, test::encodeBlockSegmentsOtherwise(box, Block{.trailing = {31}}),
            {"bytes no block reaches"}},
        {"last entry where the blocks end", box,
            test::encodeBlockSegmentsOtherwise(box, Block{.trailing = {31, 31}, .lastEntryAtBlocksEnd = true}),
            {"bytes no block reaches", "last table entry is not the data's end"}},
        {"padding of index 9", box, test::encodeBlockSegmentsOtherwise(box, Block{.padding = 9}),
            {"pixels past the width are not index 0"}},
    });
}

// The fixtures' helper writes exactly our bytes when asked for nothing else, so the notes above
// come from what each case changes.
TEST(LenientDecode, HelperWritesOurBytesByDefault)
{
    // The box has opaque pixels in its first and last rows and columns, so our encoder has no
    // margin to trim and both sides store the same 8 x 4 pixels.
    const Bitmap box = smallBox();
    EXPECT_EQ(test::payloadOf(test::encodeRowSegmentsOtherwise(box, {})), test::payloadOf(encodeRowSegmentFrame(box, {})));
    // Only the middle row is transparent, so no row is trimmed; 40 pixels need two blocks, the
    // second with 24 columns of padding.
    const Bitmap wide = bitmapFromRows({repeated(9, 40), repeated(0, 40), repeated(3, 40)});
    EXPECT_EQ(test::payloadOf(test::encodeBlockSegmentsOtherwise(wide, {})),
              test::payloadOf(encodeBlockSegmentFrame(wide, {}, "frame")));
}

// Our own records carry no notes, from the golden files' builds down to random pictures.
TEST(LenientDecode, OurRecordsHaveNoNotes)
{
    // In format 1 the 600 pixels of index 200 become literals of 255, 255 and 90: neighbours of
    // one kind that must bring no note, since the first two are as long as our encoder makes them.
    const Bitmap pictures[] = {smallBox(), bitmapFromRows({cat({repeated(0, 300), repeated(200, 600), repeated(7, 70)})}),
                               bitmapFromRows({repeated(0, 50), cat({repeated(0, 33), {9}, repeated(0, 16)})})};
    for (const auto& picture : pictures) {
        EXPECT_TRUE(decodeFrameRecord(encodeRowSegmentFrame(picture, {})).notes.empty());
        EXPECT_TRUE(decodeFrameRecord(encodeBlockSegmentFrame(picture, {}, "frame")).notes.empty());
    }
}

// A DEF file with such a record reads whole, from memory and from disk, and keeps its notes.
TEST(LenientDecode, DefFilesWithSuchRecordsRead)
{
    const Bitmap box = smallBox();
    const Bytes shared = test::encodeRowSegmentsOtherwise(box, {.shareIdenticalRows = true, .rowsLastFirst = true});
    std::vector<DefGroupBlock> groups(1);
    // Two names for the two records passed below, one written otherwise and one ours, so the test
    // can tell that notes stay with their own frame.
    groups[0].names.resize(2);
    const Bytes file = assembleDef(0x42, 8, 4, Palette{}, groups, {shared, encodeRowSegmentFrame(box, {})}, true);

    const DefFileInfo whole = parseDef(file);
    ASSERT_EQ(whole.frames.size(), 2u);
    EXPECT_EQ(whole.frames[0].frame.box.pixels, box.pixels);
    EXPECT_EQ(recordNoteTexts(whole.frames[0].frame.notes, 1),
              (Texts{"rows share data", "rows stand in another order than the table"}));
    EXPECT_TRUE(whole.frames[1].frame.notes.empty());

    test::TempDir dir;
    writeFileAtomically(dir / "other.def", file);
    // The outline gives each record's notes and offset; the reader then decodes a record by that
    // offset, so both ways of reading from disk are covered.
    const DefOutline outline = outlineDefFile(dir / "other.def");
    ASSERT_EQ(outline.records.size(), 2u);
    EXPECT_EQ(outline.records[0].notes, whole.frames[0].frame.notes);
    DefRecordReader reader(dir / "other.def");
    EXPECT_EQ(reader.record(outline.records[0].offset).box.pixels, box.pixels);
}

// What cannot be decoded is still refused, at its offset in the record.
TEST(LenientDecode, WhatCannotBeDecodedIsRefused)
{
    const Bitmap box = smallBox();
    const Bytes rows = test::encodeRowSegmentsOtherwise(box, {.shareIdenticalRows = true});
    Bytes insideTable = rows;
    insideTable[36] = 4; // row 1 from inside the 16-byte table
    Bytes pastEnd = rows;
    // Entries are 4 bytes, so row 2's is at 32 + 8 = 40; table and rows together take 35 bytes,
    // far short of 250.
    pastEnd[40] = 250;
    Bytes bigBox = rows;
    // Byte 18 is the third of the width and byte 22 the third of the height, so each grows by
    // 65536: 8 becomes 65544 and 4 becomes 65540. Their product, 4295753760, would wrap to 786464
    // in 32 bits and fall below the limit, so the decoder's check needs a wider type.
    bigBox[18] = 1; // 65544 x 65536 pixels in a few bytes
    bigBox[22] = 1;
    struct {
        const char* name;
        const Bytes& record;
        std::size_t offset;
        std::string message;
    } const cases[] = {
        {"entry inside the table", insideTable, 36, "row table entry 1 is 4, inside the table, which ends at 16"},
        {"entry past the data", pastEnd, 40, "row table entry 2 is 250, past the end of the data"},
        {"box past a picture's pixels", bigBox, 16, "frame box 65544 x 65540 is more than the 1073741824 pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            decodeFrameRecord(c.record);
            ADD_FAILURE() << "accepted";
        } catch (const DecodeError& e) {
            EXPECT_EQ(e.offset(), c.offset);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace spritel
