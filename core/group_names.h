#pragma once

#include "core/type_items.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace spritel {

inline constexpr int kOwnNumbersCreatureType = itemNumber(CreatureType::Own);

// Group numbers of `groupCount` groups. Unless the creature type is 14, only table[0] is read
// and the following groups count on from it, skipping 6 and the numbers the creature type leaves
// out. With type 14 every group takes its table entry unchanged; a group past the table's end
// is an Error.
std::vector<std::uint32_t> groupNumbers(int creatureType, const std::vector<std::uint8_t>& table,
                                        std::size_t groupCount);

// The group numbers shown beside a list's `groupCount` separator entries: groupNumbers(), or with
// type 14 and more groups than the table holds, the table's numbers as far as it has them (the
// build refuses the rest).
std::vector<std::uint32_t> shownGroupNumbers(int creatureType, const std::vector<std::uint8_t>& table,
                                             std::size_t groupCount);

// The file-name part of an entry: the text after its last '\\', '/' or ':'.
std::string_view fileNamePart(std::string_view entryText);

using FrameNameField = std::array<std::uint8_t, 12>;

// The 12-byte name field of a frame: the base text (file name, or mask + two characters of the
// file name) padded in front with 0xCD to 12 bytes when 9 to 11 long, cut to 8 bytes, ".pcx"
// appended, zero bytes after. Names are stored in Windows-1250: the file name and mask (UTF-8)
// are converted first and every rule counts their characters, so no character is cut in half; a
// character the code page cannot hold becomes "_".
FrameNameField frameName(std::string_view entryText, std::string_view nameMask);

// frameName() and whether a character of the stored name stands for one the code page cannot hold
// (a build warns about it, naming the file).
struct MadeFrameName {
    FrameNameField field{};
    bool lostCharacters = false;
};
MadeFrameName makeFrameName(std::string_view entryText, std::string_view nameMask);

// A stored frame name as printable text: the bytes up to the first zero byte, with "\" as "\\"
// and bytes outside the printable ASCII range as "\xCD". The command line's reports and the
// window's DEF viewer show names this way.
std::string frameNameText(const FrameNameField& name);

} // namespace spritel
