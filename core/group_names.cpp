/*
 * Works out the group numbers and the 12-byte frame names of a DEF. Group numbers are either
 * copied from the table or counted on from its first entry, jumping the gaps of the creature type.
 * Names are built from Windows-1250 bytes, one per character, with a flag kept beside each byte,
 * so a lost character is reported only when it is among those stored.
 */
#include "core/group_names.h"

#include "core/error.h"
#include "core/printable_text.h"
#include "core/windows1250.h"

#include <algorithm>

namespace spritel {

namespace {

// The numbers a creature type leaves out: 6 always, and one jump per kind of creature.
std::uint32_t adjust(int creatureType, std::uint32_t m)
{
    // Each jump tests for one exact value, which works because groupNumbers counts up by one. A
    // first entry already past a gap stays: a golem table starting at 15 is not moved.
    if (m == 6)
        m = 7;
    // Relies on the items of one kind having consecutive numbers, beginning at `first`.
    const auto from = [creatureType](CreatureType first, int count) {
        return creatureType >= itemNumber(first) && creatureType < itemNumber(first) + count;
    };
    if (from(CreatureType::Marksman, 4) && m == 17) // to the wraith
        m = 20;
    if (from(CreatureType::Golem, 4) && m == 14) // to the man-at-arms
        m = 20;
    if (from(CreatureType::GreenDragon, 2) && m == 14) // and the unnamed item after it
        m = 17;
    return m;
}

} // namespace

std::vector<std::uint32_t> shownGroupNumbers(int creatureType, const std::vector<std::uint8_t>& table,
                                             std::size_t groupCount)
{
    // Covers just the case in which groupNumbers would throw, so a list with too many groups can
    // still be shown.
    if (creatureType == kOwnNumbersCreatureType && groupCount > table.size())
        return {table.begin(), table.end()};
    return groupNumbers(creatureType, table, groupCount);
}

std::vector<std::uint32_t> groupNumbers(int creatureType, const std::vector<std::uint8_t>& table,
                                        std::size_t groupCount)
{
    std::vector<std::uint32_t> numbers;
    numbers.reserve(groupCount);
    if (creatureType == kOwnNumbersCreatureType) {
        // Must come before the copy, whose end iterator would otherwise lie past the table.
        if (groupCount > table.size())
            throw Error("group " + std::to_string(table.size() + 1) + " has no group number: the table holds "
                        + std::to_string(table.size()) + " numbers (creature type 14 takes every number from it)");
        numbers.assign(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(groupCount));
        return numbers;
    }
    // An empty table counts from 0 here.
    std::uint32_t m = table.empty() ? 0 : table[0];
    for (std::size_t g = 0; g < groupCount; ++g) {
        // Applied to the first number too, so a table starting with 6 gives 7. For a golem
        // starting at 12, four groups get 12, 13, 20, 21.
        m = adjust(creatureType, m);
        numbers.push_back(m);
        ++m;
    }
    return numbers;
}

std::string_view fileNamePart(std::string_view entryText)
{
    const auto cut = entryText.find_last_of("\\/:");
    return cut == std::string_view::npos ? entryText : entryText.substr(cut + 1);
}

MadeFrameName makeFrameName(std::string_view entryText, std::string_view nameMask)
{
    const Windows1250Text fileName = windows1250FromUtf8(fileNamePart(entryText));
    const Windows1250Text mask = windows1250FromUtf8(nameMask);
    // The base text and, byte for byte, whether it stands for a lost character.
    std::string base;
    std::vector<bool> lost;
    // Clamps the range to the text, so a short file name adds fewer characters or none. Base and
    // flags must grow together, byte for byte.
    const auto append = [&](const Windows1250Text& text, std::size_t from, std::size_t count) {
        from = std::min(from, text.bytes.size());
        count = std::min(count, text.bytes.size() - from);
        base.append(text.bytes, from, count);
        for (std::size_t i = from; i < from + count; ++i)
            lost.push_back(std::find(text.replaced.begin(), text.replaced.end(), i) != text.replaced.end());
    };
    if (mask.bytes.empty()) {
        append(fileName, 0, fileName.bytes.size());
    } else {
        // The two characters at 1-based positions L-5 and L-4 (from the start when L-5 < 1).
        const auto length = static_cast<std::ptrdiff_t>(fileName.bytes.size());
        // "hero03.bmp" has length 10, so `from` is 4 and the two characters are "03"; with the
        // mask "AB" the base becomes "AB03".
        const std::size_t from = length - 5 < 1 ? 0 : static_cast<std::size_t>(length - 6);
        append(mask, 0, mask.bytes.size());
        append(fileName, from, 2);
    }

    // The padding counts towards the 8 bytes kept: a base of 9 gets 3 in front and keeps its first
    // 5 characters. The flags are shifted equally to stay in line.
    const std::size_t padding = base.size() == 10 ? 2 : base.size() == 9 ? 3 : base.size() == 11 ? 1 : 0;
    base.insert(0, padding, static_cast<char>(0xCD));
    lost.insert(lost.begin(), padding, false);

    MadeFrameName made;
    // At most 8 + 4 bytes, which fills the field exactly; a shorter name leaves zeros at the end.
    const std::string name = base.substr(0, 8) + ".pcx";
    std::copy(name.begin(), name.end(), made.field.begin());
    // Flags past the eighth byte belong to characters that were cut off, so they do not count.
    const auto kept = static_cast<std::ptrdiff_t>(std::min<std::size_t>(8, lost.size()));
    made.lostCharacters = std::find(lost.begin(), lost.begin() + kept, true) != lost.begin() + kept;
    return made;
}

FrameNameField frameName(std::string_view entryText, std::string_view nameMask)
{
    return makeFrameName(entryText, nameMask).field;
}

std::string frameNameText(const FrameNameField& name)
{
    std::string text;
    for (const std::uint8_t byte : name) {
        // A name that fills all 12 bytes has no zero byte; the loop then ends with the field.
        if (byte == 0)
            break;
        if (byte == '\\') {
            text += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            text += static_cast<char>(byte);
        } else {
            appendEscapedByte(text, byte);
        }
    }
    return text;
}

} // namespace spritel
