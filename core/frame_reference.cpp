/*
 * Splits a frame entry's text at its last '#' into a file and a frame number or cell, and builds
 * such texts and short frame names. A text of another form parses to nothing, and frameNameSource
 * then uses it unchanged. No file is opened here, so a reference that parses may still name a
 * frame that does not exist.
 */
#include "core/frame_reference.h"

#include "core/ascii_text.h"
#include "core/group_names.h"

#include <algorithm>
#include <array>
#include <limits>

namespace spritel {

namespace {

// A run of digits as a number that fits a 32-bit picture size; none for anything else.
std::optional<std::int64_t> digitsValue(std::string_view text)
{
    // Nine digits reach 999,999,999 at most, so the callers' casts to 32 bits lose nothing.
    // Leading zeros count towards the nine.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (!isAsciiDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<PixelRect> cellOf(std::string_view text)
{
    std::array<std::int64_t, 4> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const auto comma = text.find(',');
        // A comma must follow the first three numbers and not the fourth: "1,2,3" fails at its
        // third number, "1,2,3,4,5" at its fourth.
        if ((comma == std::string_view::npos) != (i == numbers.size() - 1))
            return std::nullopt;
        const auto value = digitsValue(text.substr(0, comma));
        if (!value)
            return std::nullopt;
        numbers[i] = *value;
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    }
    if (numbers[2] < 1 || numbers[3] < 1)
        return std::nullopt;
    return PixelRect{static_cast<std::int32_t>(numbers[0]), static_cast<std::int32_t>(numbers[1]),
                     static_cast<std::int32_t>(numbers[2]), static_cast<std::int32_t>(numbers[3])};
}

} // namespace

std::optional<FrameReference> parseFrameReference(std::string_view text)
{
    // The last '#' splits, so a file name may hold one itself: "a#b.png#3" is frame 3 of
    // "a#b.png".
    const auto hash = text.rfind('#');
    if (hash == std::string_view::npos || hash == 0)
        return std::nullopt;
    const std::string_view part = text.substr(hash + 1);
    FrameReference reference{std::string(text.substr(0, hash)), std::nullopt, std::nullopt};
    if (part.find(',') == std::string_view::npos) {
        const auto frame = digitsValue(part);
        if (!frame || *frame < 1)
            return std::nullopt;
        reference.frame = static_cast<std::uint32_t>(*frame);
    } else {
        reference.cell = cellOf(part);
        if (!reference.cell)
            return std::nullopt;
    }
    return reference;
}

bool isFrameReference(std::string_view text)
{
    return parseFrameReference(text).has_value();
}

std::string frameReferenceText(std::string_view file, std::uint32_t frame)
{
    return std::string(file) + "#" + std::to_string(frame);
}

std::string frameReferenceText(std::string_view file, const PixelRect& cell)
{
    return std::string(file) + "#" + std::to_string(cell.x) + "," + std::to_string(cell.y) + ","
           + std::to_string(cell.width) + "," + std::to_string(cell.height);
}

std::string numberedStem(std::string_view stem, std::size_t number, std::size_t digits)
{
    std::string text = std::to_string(number);
    if (text.size() < digits)
        text.insert(0, digits - text.size(), '0');
    // The number is never shortened: with eight digits or more the stem is dropped entirely.
    const std::size_t room = text.size() >= 8 ? 0 : 8 - text.size();
    std::size_t end = 0;
    for (std::size_t characters = 0; end < stem.size(); ++end) {
        const bool starts = (static_cast<unsigned char>(stem[end]) & 0xC0) != 0x80; // not a UTF-8 continuation byte
        // Stops at the first byte of the character after the last one that fits, so the
        // continuation bytes of that last one are kept.
        if (starts && characters++ == room)
            break;
    }
    return std::string(stem.substr(0, end)) + text;
}

std::string referenceNameText(std::string_view file, std::uint32_t number)
{
    std::string_view stem = fileNamePart(file);
    // Cuts at the first dot, so "hero.v2.png" gives "hero"; without a dot, min() turns npos into
    // the full length.
    stem = stem.substr(0, std::min(stem.find('.'), stem.size()));
    return numberedStem(stem, number, 2) + ".bmp";
}

std::string frameNameSource(std::string_view entryText, std::size_t frameNumber)
{
    const auto reference = parseFrameReference(entryText);
    if (!reference)
        return std::string(entryText);
    // A cell carries no frame number, so the frame's place in the list tells cells of one sheet
    // apart.
    return referenceNameText(reference->file, reference->frame.value_or(static_cast<std::uint32_t>(frameNumber)));
}

} // namespace spritel
