#include "compile/def_container.h"

#include "core/error.h"
#include "core/limits.h"
#include "decode/def_reader.h"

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
