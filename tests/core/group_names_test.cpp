#include "core/error.h"
#include "core/group_names.h"

#include <gtest/gtest.h>

using namespace spritel;

namespace {

std::string nameText(const FrameNameField& field)
{
    std::string out;
    for (auto b : field) {
        if (b == 0)
            break;
        out += b == 0xCD ? std::string("#") : std::string(1, static_cast<char>(b));
    }
    return out;
}

} // namespace

TEST(GroupNumbers, FirstSixteenGroupsPerCreatureType)
{
    const std::vector<std::uint8_t> zeros(22, 0);
    const std::vector<std::uint32_t> plain{0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const std::vector<std::uint32_t> golem{0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 20, 21, 22};
    const std::vector<std::uint32_t> dragon{0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 17, 18, 19};
    for (int type : {-1, 0, 1, 6, 11})
        EXPECT_EQ(groupNumbers(type, zeros, 16), plain) << type;
    for (int type : {2, 3, 4, 5}) {
        EXPECT_EQ(groupNumbers(type, zeros, 16), plain) << type;
        EXPECT_EQ(groupNumbers(type, zeros, 19).back(), 22u) << type; // 17 becomes 20
    }
    for (int type : {7, 8, 9, 10})
        EXPECT_EQ(groupNumbers(type, zeros, 16), golem) << type;
    for (int type : {12, 13})
        EXPECT_EQ(groupNumbers(type, zeros, 16), dragon) << type;
}

TEST(GroupNumbers, StartsFromTheFirstTableEntry)
{
    std::vector<std::uint8_t> table(22, 0);
    table[0] = 15;
    EXPECT_EQ(groupNumbers(2, table, 5), (std::vector<std::uint32_t>{15, 16, 20, 21, 22}));
    table[0] = 6;
    EXPECT_EQ(groupNumbers(0, table, 2), (std::vector<std::uint32_t>{7, 8}));
}

TEST(GroupNumbers, OwnNumbersComeFromTheTableUnchanged)
{
    const std::vector<std::uint8_t> table{0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(groupNumbers(14, table, 8), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_THROW(groupNumbers(14, table, 9), Error);
}

TEST(FrameNames, WorkedExamples)
{
    const struct {
        const char* entry;
        const char* mask;
        const char* name; // '#' stands for a 0xCD byte
    } cases[] = {
        {"knight01.bmp", "", "knight01.pcx"},
        {"knight_walk_05.bmp", "", "knight_w.pcx"},
        {"ogre_ab.bmp", "", "#ogre_ab.pcx"},
        {"ogre_a.bmp", "", "##ogre_a.pcx"},
        {"ogre1.bmp", "", "###ogre1.pcx"},
        {"orc1.bmp", "", "orc1.bmp.pcx"},
        {"orc.bmp", "", "orc.bmp.pcx"},
        {"knight05.bmp", "drakon", "drakon05.pcx"},
        {"knight05.bmp", "dr", "dr05.pcx"},
        {"knight05.bmp", "drakon1", "###drako.pcx"},
        {"C:\\art\\knight01.bmp", "", "knight01.pcx"},
        {"/home/me/art/knight01.bmp", "", "knight01.pcx"},
        {"C:knight01.bmp", "", "knight01.pcx"},
        {"a.bmp", "xy", "xya..pcx"},   // short file name: the two bytes from the start
        {"a", "xy", "xya.pcx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameText(frameName(c.entry, c.mask)), c.name) << c.entry << " / " << c.mask;
}

TEST(FrameNames, RestOfTheFieldIsZero)
{
    const auto field = frameName("orc.bmp", "");
    EXPECT_EQ(field[11], 0);
    const auto shortField = frameName("x", "");
    EXPECT_EQ(nameText(shortField), "x.pcx");
    for (std::size_t i = 5; i < 12; ++i)
        EXPECT_EQ(shortField[i], 0);
}

// Names are stored in Windows-1250: characters are converted before the name is cut, so a
// Polish letter takes one byte of the eight and is never cut in half.
TEST(FrameNames, StoredInWindows1250)
{
    const struct {
        const char* entry;
        const char* mask;
        const char* name; // bytes; 0xCD padding written out
        bool lost;
    } cases[] = {
        {"walking\xC5\xBC.bmp", "", "walking\xBF.pcx", false},            // walkingż: 8 characters
        {"\xC5\xBA" "d\xC5\xBA" "b\xC5\x82o01.bmp", "", "\x9F" "d\x9F" "b\xB3o01.pcx", false}, // źdźbło01.bmp
        {"zo\xC5\x82w.bmp", "", "zo\xB3w.bmp.pcx", false}, // 8 characters (9 bytes of UTF-8): no padding
        {"knight\xC5\xBC\xC5\xBC.bmp", "\xC5\xBC" "ab", "\xBF" "ab\xBF\xBF.pcx", false}, // mask and picked characters converted
        {"walking\xE2\x98\x83.bmp", "", "walking_.pcx", true},             // a snowman has no byte
        {"walkingXY\xE2\x98\x83.bmp", "", "walkingX.pcx", false},          // ... unless it is cut away
        {"walk\xC5\xBC\xF0\x9F\x90\x89.bmp", "", "\xCD\xCDwalk\xBF_.pcx", true}, // a 4-byte character
        {"walk\xBF" "1.bmp", "", "\xCD\xCDwalk\xBF" "1.pcx", false},  // not UTF-8: the byte is kept
    };
    for (const auto& c : cases) {
        const MadeFrameName made = makeFrameName(c.entry, c.mask);
        const auto end = std::find(made.field.begin(), made.field.end(), std::uint8_t{0});
        EXPECT_EQ(std::string(made.field.begin(), end), c.name) << c.entry;
        EXPECT_EQ(made.lostCharacters, c.lost) << c.entry;
        EXPECT_EQ(frameName(c.entry, c.mask), made.field) << c.entry;
    }
}

TEST(FrameNames, TextShowsStoredBytes)
{
    EXPECT_EQ(frameNameText(frameName("walking\xC5\xBC.bmp", "")), "walking\\xBF.pcx");
}

// Beside the separators: the numbers a build gives, or with own numbers and a table too short,
// the table's numbers as far as they go (where the build itself refuses).
TEST(GroupNumbers, ShownBesideSeparators)
{
    const std::vector<std::uint8_t> table{3, 9, 12};
    const struct {
        int creatureType;
        std::size_t groups;
        std::vector<std::uint32_t> shown;
    } cases[] = {
        {14, 2, {3, 9}},
        {14, 3, {3, 9, 12}},
        {14, 5, {3, 9, 12}},
        {-1, 4, {3, 4, 5, 7}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shownGroupNumbers(c.creatureType, table, c.groups), c.shown) << c.creatureType << " " << c.groups;
}
