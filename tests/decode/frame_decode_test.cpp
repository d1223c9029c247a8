/*
 * Runs pictures through the raw, format 1 and format 3 encoders, checks that decodeFrameRecord
 * gives the pixels back, then breaks good records and checks how the decoder complains. Round
 * trips go through expectRoundTrips, which hands both decoded frames to expectBoxHoldsPicture.
 * Fault tests alter copies of a good record with changed and setU32, and expectFaults compares the
 * error's offset and text. Random tests use fixed seeds, so a failure comes again with the same
 * standard library.
 */
#include "decode/frame_decode.h"

#include "encode/block_segment_format.h"
#include "encode/raw_format.h"
#include "encode/row_segment_format.h"
#include "tests/encode/record_test_helpers.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace spritel {
namespace {

using test::bitmapFromRows;
using test::cat;
using test::repeated;

// A picture with a transparent margin around a figure made of runs of one index and stretches
// of mixed indices, the lengths picked so that runs reach past 254 and stretches past 255.
Bitmap randomPicture(std::mt19937& random)
{
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const bool wide = pick(0, 3) == 0;
    Bitmap bitmap(pick(1, wide ? 700 : 80), pick(1, 24));
    // The right and bottom bounds are exclusive and drawn from one past the left and top, so the
    // figure has at least one column and one row, even in a 1 x 1 picture.
    const int left = pick(0, bitmap.width - 1), right = pick(left + 1, bitmap.width);
    const int top = pick(0, bitmap.height - 1), bottom = pick(top + 1, bitmap.height);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right;) {
            // About one length in five is drawn from up to 300; the figure's right edge cuts it,
            // so only wide pictures can hold a segment too long for one code in format 1.
            const int length = pick(1, pick(0, 4) == 0 ? 300 : 12);
            // Index 7 is a run index in format 1 but goes into literals in format 3, so kind 2
            // starts right on the border between the two.
            const int kind = pick(0, 3); // a run of 0, a run of 1..7, mixed indices 7..255, or any index
            const auto runIndex = static_cast<std::uint8_t>(kind == 0 ? 0 : pick(1, 7));
            for (int i = 0; i < length && x < right; ++i, ++x)
                bitmap.at(x, y) = kind <= 1 ? runIndex : static_cast<std::uint8_t>(pick(kind == 2 ? 7 : 0, 255));
        }
    }
    return bitmap;
}

// Every pixel of the box is the source's pixel at the box's place (index 0 past the width),
// and every source pixel outside the box is transparent.
void expectBoxHoldsPicture(const Bitmap& source, const DecodedFrame& frame, int left, int top)
{
    const Bitmap& box = frame.box;
    ASSERT_EQ(box.width, static_cast<std::int32_t>(frame.header.width));
    ASSERT_EQ(box.height, static_cast<std::int32_t>(frame.header.height));
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x)
            ASSERT_EQ(box.at(x, y), source.pixelOr0(left + x, top + y)) << "box pixel " << x << ", " << y;
    // A box that starts too late or ends too soon would still pass the loop above, so what was
    // trimmed away is checked as well.
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
            if (x < left || x >= left + box.width || y < top || y >= top + box.height) {
                ASSERT_EQ(source.at(x, y), 0) << "opaque pixel " << x << ", " << y << " outside the box";
            }
}

void expectRoundTrips(const Bitmap& source)
{
    {
        SCOPED_TRACE("format 1");
        // The origin (3, -4) is taken off the margins, so it is added back to find the box: one
        // that starts at column 5 and row 1 has margins 2 and 5.
        const Bytes record = encodeRowSegmentFrame(source, {7, 9, {3, -4}});
        const DecodedFrame frame = decodeFrameRecord(record);
        EXPECT_EQ(frame.recordSize, record.size());
        expectBoxHoldsPicture(source, frame, frame.header.leftMargin + 3, frame.header.topMargin - 4);
    }
    {
        SCOPED_TRACE("format 3");
        const Bytes record = encodeBlockSegmentFrame(source, {}, "frame");
        const DecodedFrame frame = decodeFrameRecord(record);
        EXPECT_EQ(frame.recordSize, record.size());
        // Format 3 trims rows but keeps the full width, which is why the box is looked for at
        // column 0.
        EXPECT_EQ(frame.header.width, static_cast<std::uint32_t>(source.width));
        expectBoxHoldsPicture(source, frame, 0, frame.header.topMargin);
    }
}

TEST(FrameDecode, RoundTripsGiveBackTheBox)
{
    const Bitmap pictures[] = {
        bitmapFromRows({{0, 0, 0, 0}, {0, 9, 9, 1}, {0, 0, 1, 0}}),
        bitmapFromRows({{9}}),
        bitmapFromRows({{0, 0, 0}, {0, 0, 0}}),
        bitmapFromRows({{7, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}),
        bitmapFromRows({cat({repeated(0, 300), repeated(200, 600), repeated(7, 70)})}),
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(std::to_string(picture.width) + " x " + std::to_string(picture.height));
        expectRoundTrips(picture);
    }
}

TEST(FrameDecode, RandomPicturesRoundTrip)
{
    std::mt19937 random(20240611);
    for (int i = 0; i < 150; ++i) {
        const Bitmap picture = randomPicture(random);
        SCOPED_TRACE("picture " + std::to_string(i) + ", " + std::to_string(picture.width) + " x "
            + std::to_string(picture.height));
        expectRoundTrips(picture);
        // A fatal failure in the helper returns only from the helper; without this check the loop
        // would go on through the remaining pictures.
        if (HasFatalFailure())
            return;
    }
}

TEST(FrameDecode, RawRecordRoundTripsAndStopsAtItsEnd)
{
    std::mt19937 random(7);
    Bitmap picture(32, 32);
    for (auto& pixel : picture.pixels)
        pixel = static_cast<std::uint8_t>(random());
    Bytes file = encodeRawFrame(picture, "tile");
    file.insert(file.end(), {1, 2, 3}); // whatever follows the record in its file is not read

    const DecodedFrame frame = decodeFrameRecord(file);
    // 32 header bytes and 32 x 32 pixels make 1056, although the buffer holds 1059.
    EXPECT_EQ(frame.recordSize, 1056u);
    EXPECT_EQ(frame.box.pixels, picture.pixels);
}

// Records with one fault each, the fault's offset from the record's start, and a word of the
// message.
struct Fault {
    std::string name;
    Bytes record;
    std::size_t offset;
    std::string message;
};

Bytes changed(Bytes record, std::function<void(Bytes&)> change)
{
    change(record);
    return record;
}

void expectFaults(const std::vector<Fault>& faults)
{
    // A base other than 0 catches a decoder that forgets to add it: a fault at byte 16 must be
    // reported at 1016.
    constexpr std::size_t kBase = 1000;
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        try {
            decodeFrameRecord(fault.record, kBase);
            ADD_FAILURE() << "no error";
        } catch (const DecodeError& e) {
            EXPECT_EQ(e.offset(), kBase + fault.offset) << e.what();
            EXPECT_NE(std::string(e.what()).find(fault.message), std::string::npos) << e.what();
        }
    }
}

void setU32(Bytes& record, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        record[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST(FrameDecode, FaultsInAnyRecord)
{
    const Bytes raw = encodeRawFrame(Bitmap(32, 32, 9), "tile");
    // A bad field is reported at its own place (data size 0, format 4, width 16, height 20),
    // missing bytes at the end of what is there, so 20 and 1055. The width 0x80000000 is one more
    // than a signed 32-bit number can hold; 40000 x 40000 is 1.6 billion pixels, over the limit of
    // 1073741824.
    expectFaults({
        {"no complete header", Bytes(raw.begin(), raw.begin() + 20), 20, "cut short"},
        {"unknown format", changed(raw, [](Bytes& r) { r[4] = 2; }), 4, "unknown frame format 2"},
        {"payload shorter than the data size", Bytes(raw.begin(), raw.end() - 1), 1055, "cut short"},
        {"raw data size", changed(raw, [](Bytes& r) { setU32(r, 0, 1000); }), 0, "1000"},
        {"raw width", changed(raw, [](Bytes& r) { r[16] = 40; }), 16, "40"},
        {"raw height", changed(raw, [](Bytes& r) { r[20] = 31; }), 20, "31"},
        {"width beyond a bitmap's", changed(raw, [](Bytes& r) { setU32(r, 16, 0x80000000u); }), 16, "too large"},
        {"box beyond a picture's pixels",
            changed(raw, [](Bytes& r) { r[4] = 1; setU32(r, 16, 40000); setU32(r, 20, 40000); }), 16, "frame box 40000 x 40000"},
    });
}

TEST(FrameDecode, FaultsInRowSegmentRecords)
{
    // The worked example: table at 32 (8, 14); row 2 at 40: 255 1 9 9 1 0; row 3 at 46: 0 0 1 0 0 0.
    const Bitmap picture = bitmapFromRows({{0, 0, 0, 0}, {0, 9, 9, 1}, {0, 0, 1, 0}});
    const Bytes good = encodeRowSegmentFrame(picture, {4, 3, {}});
    ASSERT_EQ(good.size(), 52u);
    // A bad segment is reported at its code byte: the literal of 2 and the run of 1 fill row 0's 3
    // pixels, so a run of 2 overruns at 44 and a literal of 4 at 40. An entry of 20 equals the
    // data size and passes as an entry, but leaves its row without a byte, hence 32 + 20 = 52.
    // Height 100 asks for a 400-byte table in 20 bytes of data.
    expectFaults({
        {"first entry inside the table", changed(good, [](Bytes& r) { r[32] = 7; }), 32, "row table entry 0 is 7, inside the table"},
        {"entry past the data", changed(good, [](Bytes& r) { r[36] = 100; }), 36, "past the end"},
        {"table larger than the data", changed(good, [](Bytes& r) { r[20] = 100; }), 52, "row table"},
        {"segment code between 8 and 254", changed(good, [](Bytes& r) { r[44] = 8; }), 44, "segment code 8"},
        {"run past the row's end", changed(good, [](Bytes& r) { r[45] = 1; }), 44, "overruns"},
        {"literal past the row's end", changed(good, [](Bytes& r) { r[41] = 3; }), 40, "overruns"},
        {"row cut short by the data size",
            changed(good, [](Bytes& r) { setU32(r, 0, 19); r.pop_back(); }), 51, "row 1"},
        {"row from the data's end", changed(good, [](Bytes& r) { r[36] = 20; }), 52, "row 1: is cut short"},
    });
}

TEST(FrameDecode, FaultsInBlockSegmentRecords)
{
    // The worked example: table at 32 (6, 13, 14); block 0 at 38: 9 34 225 9 7 192 15; block 1 at 45: 191.
    const Bitmap picture = bitmapFromRows({
        repeated(0, 32),
        cat({repeated(0, 10), repeated(1, 3), {9, 7, 6}, repeated(0, 16)}),
        repeated(5, 32),
    });
    // A block code holds the kind in its top three bits and the length less one in the lower five:
    // 34 is 1 * 32 + 2, three pixels of index 1, and 225 is 7 * 32 + 1, a literal of two. Block 0
    // adds up to 10 + 3 + 2 + 1 + 16 = 32 pixels.
    const Bytes good = encodeBlockSegmentFrame(picture, {}, "frame");
    ASSERT_EQ(good.size(), 46u);
    // Code 16 at byte 44 stands for 17 pixels after 16 already placed, one too many. To cut block
    // 1 short, the data size, the buffer and the table's last entry go down together, so the block
    // starts exactly where the data ends.
    expectFaults({
        {"first entry inside the table", changed(good, [](Bytes& r) { r[32] = 4; }), 32, "block table entry 0 is 4, inside the table"},
        {"entry past the data", changed(good, [](Bytes& r) { r[34] = 15; }), 34, "block table entry 1 is 15, past the end"},
        {"table larger than the data", changed(good, [](Bytes& r) { r[20] = 7; }), 46, "block table"},
        {"segment past the block's end", changed(good, [](Bytes& r) { r[44] = 16; }), 44, "overruns"},
        {"block cut short by the data size",
            changed(good, [](Bytes& r) { setU32(r, 0, 13); r.pop_back(); r[36] = 13; }), 45, "block 1"},
        {"record cut short", Bytes(good.begin(), good.end() - 1), 45, "cut short"},
    });
}

// Any damage to a record is either still a valid record or a DecodeError: never a crash, a hang or
// another exception.
TEST(FrameDecode, DamagedRecordsDecodeOrFailCleanly)
{
    std::mt19937 random(99);
    std::vector<Bytes> records;
    for (int i = 0; i < 6; ++i) {
        const Bitmap picture = randomPicture(random);
        records.push_back(encodeRowSegmentFrame(picture, {1, 1, {}}));
        records.push_back(encodeBlockSegmentFrame(picture, {}, "frame"));
    }
    records.push_back(encodeRawFrame(Bitmap(32, 32, 9), "tile"));

    for (int i = 0; i < 3000; ++i) {
        Bytes record = records[random() % records.size()];
        const int damages = 1 + static_cast<int>(random() % 3);
        for (int d = 0; d < damages; ++d) {
            // About one damage in eight cuts the record, possibly to nothing; the + 1 keeps this
            // modulus above 0, and the empty test below guards the other one.
            if (random() % 8 == 0)
                record.resize(random() % (record.size() + 1));
            else if (!record.empty())
                record[random() % record.size()] = static_cast<std::uint8_t>(random());
        }
        try {
            const DecodedFrame frame = decodeFrameRecord(record);
            EXPECT_EQ(frame.box.pixels.size(), std::size_t{frame.header.width} * frame.header.height);
            EXPECT_LE(frame.recordSize, record.size());
        } catch (const DecodeError& e) {
            EXPECT_LE(e.offset(), record.size()) << e.what();
        }
    }
}

} // namespace
} // namespace spritel
