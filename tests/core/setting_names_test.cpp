/*
 * Reads setting names, codes and numbers as the item numbers behind them, and checks the errors
 * for texts that match nothing. One table serves three readers through a common function pointer
 * type, each row giving either the expected item or part of the message. A separate test checks
 * which DEF type each frame type leads to.
 */
#include "core/setting_names.h"
#include "core/type_items.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace spritel {
namespace {

using Reader = int (*)(std::string_view);

// A row without a message expects success. In rows with one, item is just a filler and is not
// compared.
struct NameCase {
    const char* what;
    Reader read;
    const char* text;
    int item;                // the item read, when `message` is empty
    const char* message = ""; // else a part of the error
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what << " '" << c.text << "'"; }

class SettingNames : public testing::TestWithParam<NameCase> {};

// Errors are matched by a part of their text, so a row can stop before the long list of names.
TEST_P(SettingNames, ReadOrRefuseWithASuggestion)
{
    const NameCase& c = GetParam();
    if (std::string(c.message).empty()) {
        EXPECT_EQ(c.read(c.text), c.item);
        return;
    }
    try {
        c.read(c.text);
        ADD_FAILURE() << "read " << c.text;
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

// A DEF type can be given in two numberings: 0x or $ marks a type code, plain digits an item
// number. So 0x42 and 7 are the same type, and code 0x40 is item 9. Creature types accept -1 for
// none, and numbers such as 13 that have no name.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingNames,
    testing::Values(
        NameCase{"DEF type name", readDefType, "creature", 7},
        NameCase{"DEF type name in capitals", readDefType, "Terrain", 4},
        NameCase{"DEF type code", readDefType, "0x42", 7},
        NameCase{"DEF type code, last", readDefType, "0x40", 9},
        NameCase{"DEF type code as the window writes it", readDefType, "$49", 0},
        NameCase{"DEF type number", readDefType, "7", 7},
        NameCase{"DEF type misspelt", readDefType, "crature", 0,
                 "unknown DEF type 'crature'; did you mean 'creature'? (names: map-hero, "},
        NameCase{"DEF type far from any name", readDefType, "banana", 0, "unknown DEF type 'banana' (names: "},
        NameCase{"DEF type code out of range", readDefType, "0x4a", 0, "type code 0x4a does not exist"},
        NameCase{"DEF type number out of range", readDefType, "10", 0, "DEF type 10 does not exist"},
        NameCase{"frame type name", readFrameType, "map-object", 2},
        NameCase{"frame type number", readFrameType, "3", 3},
        NameCase{"frame type misspelt", readFrameType, "terain", 0, "did you mean 'terrain'?"},
        NameCase{"frame type number out of range", readFrameType, "4", 0, "frame type 4 does not exist"},
        NameCase{"creature type name", readCreatureType, "golem", 7},
        NameCase{"creature type own numbers", readCreatureType, "own", 14},
        NameCase{"creature type none", readCreatureType, "none", -1},
        NameCase{"creature type without a name", readCreatureType, "13", 13},
        NameCase{"creature type misspelt", readCreatureType, "unicron", 0, "did you mean 'unicorn'?"},
        NameCase{"creature type out of range", readCreatureType, "-2", 0, "creature type -2 does not exist"}));

TEST(SettingNames, FrameTypeChoosesTheWindowsDefType)
{
    // Both sides go through the name readers, so the test does not depend on the item numbers.
    // Road and terrain frames share the terrain DEF type, so this mapping cannot be reversed.
    EXPECT_EQ(itemNumber(defTypeOfFrameType(readFrameType("interface"))), readDefType("interface"));
    EXPECT_EQ(itemNumber(defTypeOfFrameType(readFrameType("road"))), readDefType("terrain"));
    EXPECT_EQ(itemNumber(defTypeOfFrameType(readFrameType("map-object"))), readDefType("map-object"));
    EXPECT_EQ(itemNumber(defTypeOfFrameType(readFrameType("terrain"))), readDefType("terrain"));
}

} // namespace
} // namespace spritel
