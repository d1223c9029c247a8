#include "decode/def_reader.h"

#include "compile/def_container.h"
#include "core/bytes.h"
#include "core/limits.h"
#include "core/output_file.h"
#include "encode/row_segment_format.h"
#include "tests/support/allocation_count.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace spritel {
namespace {

void storeU32At(Bytes& file, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A DEF header declaring `groups` groups, followed by `size` - 784 zero bytes: every group block
// reads as group 0 with no frames.
Bytes defDeclaringGroups(std::uint32_t groups, std::size_t size)
{
    Bytes file(size, 0);
    storeU32At(file, 0, 0x42);
    storeU32At(file, 12, groups);
    return file;
}

// One group whose block declares `frames` frames, in a file long enough for all their entries.
Bytes defDeclaringFrames(std::uint32_t frames)
{
    Bytes file = defDeclaringGroups(1, 784 + 16 + 17 * std::size_t{frames});
    storeU32At(file, 784 + 4, frames);
    return file;
}

// Counts past the limits are refused from the header, before the reader allocates anything for
// them, even where the file is long enough to hold every block they declare.
TEST(DefReader, CountsPastTheLimitsAreRefusedBeforeAnythingIsAllocated)
{
    const struct {
        const char* label;
        Bytes file;
        std::size_t offset;
        std::string message;
    } cases[] = {
        {"absurd group count", defDeclaringGroups(0xFFFFFFFF, 800), 12,
            "group count 4294967295 is more than the 1048576 groups a DEF file may hold"},
        {"one group past the limit", defDeclaringGroups(kMaxDefGroups + 1, 784 + 16 * std::size_t{kMaxDefGroups + 1}),
            12, "group count 1048577 is more than the 1048576 groups a DEF file may hold"},
        {"one frame past the limit", defDeclaringFrames(kMaxDefFramesPerGroup + 1), 788,
            "group 1: frame count 1048577 is more than the 1048576 frames a group may hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::size_t before = test::allocatedBytes();
        try {
            parseDef(c.file);
            ADD_FAILURE() << "accepted";
        } catch (const DecodeError& e) {
            EXPECT_EQ(e.what(), c.message);
            EXPECT_EQ(e.offset(), c.offset);
        }
        EXPECT_LT(test::allocatedBytes() - before, 4096u); // the message and little else
    }
}

// Two groups over three distinct records, one of them used three times in a row.
Bytes defOfThreeRecords()
{
    std::vector<Bytes> records;
    for (int r = 0; r < 3; ++r) {
        Bitmap frame(40 + r, 30, 0);
        for (int y = 0; y < 30; ++y)
            for (int x = r; x < 40; ++x)
                frame.at(x, y) = static_cast<std::uint8_t>(8 + (x * y + r) % 200);
        records.push_back(encodeRowSegmentFrame(frame, {}));
    }
    std::vector<DefGroupBlock> groups(2);
    groups[0].names.resize(4);
    groups[1].names.resize(2);
    return assembleDef(0x42, 42, 30, Palette{}, groups,
                       {records[0], records[1], records[1], records[1], records[2], records[0]}, true);
}

// One record at a time, from memory and from disk: the same records parseDef gives, each decoded
// once however often in a row it is asked for.
TEST(DefRecordReader, GivesTheRecordsParseDefGivesOneAtATime)
{
    const Bytes file = defOfThreeRecords();
    const DefFileInfo whole = parseDef(file);
    ASSERT_EQ(whole.frames.size(), 3u);
    test::TempDir dir;
    writeFileAtomically(dir / "three.def", file);
    for (const bool fromDisk : {false, true}) {
        SCOPED_TRACE(fromDisk ? "from disk" : "in memory");
        DefRecordReader reader = fromDisk ? DefRecordReader(dir / "three.def") : DefRecordReader(file);
        EXPECT_EQ(reader.outline().groups.size(), 2u);
        ASSERT_EQ(reader.outline().records.size(), 3u);
        for (const auto& group : reader.outline().groups)
            for (const std::uint32_t offset : group.offsets) {
                const DecodedFrame& record = reader.record(offset);
                EXPECT_EQ(record.header, recordAt(whole, offset)->frame.header);
                EXPECT_EQ(record.box.pixels, recordAt(whole, offset)->frame.box.pixels);
                const std::size_t before = test::allocatedBytes();
                EXPECT_EQ(&reader.record(offset), &record);
                EXPECT_EQ(test::allocatedBytes(), before) << "asked again, not decoded again";
            }
        EXPECT_THROW(reader.record(800), DecodeError) << "no record starts there";
    }
}

} // namespace
} // namespace spritel
