#pragma once

#include <span>
#include <string>
#include <string_view>

namespace spritel {

// Short English names for the items of the window's three type lists, so that the command line
// (and anything else without the window) can take a name instead of an item number.
struct SettingName {
    int item;                 // the item number a BuildSettings field holds
    std::string_view name;    // lower case, words joined by '-'
    std::string_view meaning; // what the window's item says
};

std::span<const SettingName> defTypeNames();      // items 0..9: type codes 0x49 down to 0x40
std::span<const SettingName> frameTypeNames();    // items 0..3
std::span<const SettingName> creatureTypeNames(); // -1 none, the named kinds, 14 own numbers

// Readers of a type given as text. Each throws std::invalid_argument with a message that names
// the text, suggests the nearest name for a misspelt one and lists the names.
int readDefType(std::string_view text);      // a name, a type code 0x40..0x49, or 0..9
int readFrameType(std::string_view text);    // a name, or 0..3
int readCreatureType(std::string_view text); // a name, or -1..14

// "a, b, c": the names of one list, for messages and help texts.
std::string nameList(std::span<const SettingName> names);

} // namespace spritel
