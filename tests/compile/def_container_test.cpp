#include "compile/def_container.h"

#include "core/error.h"
#include "core/limits.h"
#include "decode/def_reader.h"
#include "encode/raw_format.h"
#include "tests/support/allocation_count.h"

#include <gtest/gtest.h>

#include <string>

using namespace spritel;

// The writer stops where the reader stops: a file at the group limit reads back, one group more
// is not written.
TEST(DefContainer, GroupsUpToTheReadersLimitAreWritten)
{
    std::vector<DefGroupBlock> groups(kMaxDefGroups);
    const auto info = parseDef(assembleDef(0x42, 10, 10, Palette{}, groups, {}));
    EXPECT_EQ(info.groups.size(), kMaxDefGroups);

    groups.emplace_back();
    try {
        assembleDef(0x42, 10, 10, Palette{}, groups, {});
        ADD_FAILURE() << "written";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "the DEF file would hold 1048577 groups; a DEF file may hold at most 1048576");
    }
}

TEST(DefContainer, MoreFramesInAGroupThanTheReaderTakesAreNotWritten)
{
    std::vector<DefGroupBlock> groups(2);
    groups[1].names.resize(kMaxDefFramesPerGroup + 1);
    try {
        assembleDef(0x42, 10, 10, Palette{}, groups, {});
        ADD_FAILURE() << "written";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "group 2 would hold 1048577 frames; a group may hold at most 1048576");
    }
}

// Sharing writes each distinct record once, at the place of its first use; without it every
// frame keeps a record of its own.
TEST(DefContainer, IdenticalRecordsAreSharedOnlyWhenAsked)
{
    Bitmap a(32, 32, 7);
    Bitmap b(32, 32, 9);
    const std::vector<Bytes> records{encodeRawFrame(a, "a"), encodeRawFrame(b, "b"), encodeRawFrame(a, "a")};
    std::vector<DefGroupBlock> groups{{0, {frameName("a.bmp", ""), frameName("b.bmp", "")}},
                                      {1, {frameName("c.bmp", "")}}};

    const Bytes plain = assembleDef(0x42, 32, 32, Palette{}, groups, records);
    const Bytes shared = assembleDef(0x42, 32, 32, Palette{}, groups, records, true);
    EXPECT_EQ(plain.size(), shared.size() + records[2].size());

    const auto plainInfo = parseDef(plain);
    EXPECT_EQ(plainInfo.frames.size(), 3u);
    const auto info = parseDef(shared);
    ASSERT_EQ(info.frames.size(), 2u);
    EXPECT_EQ(info.groups[0].offsets[0], info.frames[0].offset);
    EXPECT_EQ(info.groups[0].offsets[1], info.frames[1].offset);
    EXPECT_EQ(info.groups[1].offsets[0], info.frames[0].offset);
    EXPECT_EQ(info.frames[1].frame.box.pixels, b.pixels);
    EXPECT_EQ(info.groups[1].names[0], frameName("c.bmp", ""));
}

// The in-memory DEF grows in pieces: writes and reads that straddle a piece's end, overwrites of
// the front and appends come back as one file.
TEST(DefContainer, MemorySinkReadsBackAcrossItsPieces)
{
    MemoryDefSink sink;
    Bytes expected;
    std::uint8_t value = 0;
    for (std::size_t size : {std::size_t{3} << 20, std::size_t{2} << 20, std::size_t{5} << 20}) {
        Bytes part(size);
        for (auto& byte : part)
            byte = value += 7;
        sink.writeAt(expected.size(), part);
        appendBytes(expected, part);
    }
    const Bytes front{1, 2, 3, 4, 5};
    sink.writeAt(0, front);
    std::copy(front.begin(), front.end(), expected.begin());
    EXPECT_EQ(sink.joined(), expected);

    Bytes middle(std::size_t{5} << 20);
    sink.readAt(std::size_t{3} << 20, middle);
    EXPECT_TRUE(std::equal(middle.begin(), middle.end(), expected.begin() + (std::ptrdiff_t{3} << 20)));
}

// A DEF of a few KiB takes a few KiB in memory, not a whole piece (4 MiB) per build: the window
// and the fuzzer build small DEFs many times over.
TEST(DefContainer, MemorySinkTakesMemoryAsTheDefGrows)
{
    const std::size_t before = test::allocatedBytes();
    MemoryDefSink sink;
    Bytes expected;
    for (std::size_t size : {784, 300, 2000, 1}) {
        const Bytes part(size, static_cast<std::uint8_t>(size));
        sink.writeAt(expected.size(), part);
        appendBytes(expected, part);
    }
    EXPECT_EQ(sink.joined(), expected);
    EXPECT_LT(test::allocatedBytes() - before, std::size_t{64} << 10);
}
