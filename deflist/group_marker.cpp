#include "deflist/group_marker.h"

#include "core/ascii_text.h"
#include "core/frame_reference.h"
#include "core/integer_text.h"

#include <array>

namespace spritel {

namespace {

constexpr int kMaxGroupNumber = 255;

// True when text[last] ends a frame path: the "p" of "bmp" (the old rule: any "p") or the "g"
// of "png", in either letter case (saved DefLists keep ".BMP" and ".png" names as they are).
bool endsFramePath(std::string_view text, std::size_t last)
{
    const char c = text[last];
    if (c == 'p' || c == 'P')
        return true;
    if (last < 2)
        return false;
    return asciiLower(text[last - 2]) == 'p' && asciiLower(text[last - 1]) == 'n' && asciiLower(c) == 'g';
}

std::string notAnInteger(std::string_view text)
{
    return "'" + std::string(text) + "' is not a valid integer value";
}

// The marker with its number, or the fault of a number text that is no integer in 0..255.
GroupMarkerReading withNumber(std::string path, std::string_view numberText)
{
    const auto value = parseInteger(numberText);
    if (!value)
        return {{}, notAnInteger(numberText)};
    if (*value < 0 || *value > kMaxGroupNumber)
        return {{}, "group number " + std::to_string(*value) + " is outside 0..255"};
    return {{std::move(path), static_cast<std::uint8_t>(*value)}, {}};
}

// True when `tail` is one or more blanks, an optional sign and one or more digits, nothing else.
bool isBlanksThenNumber(std::string_view tail)
{
    const auto blanks = tail.find_first_not_of(' ');
    if (blanks == 0 || blanks == std::string_view::npos)
        return false;
    std::string_view number = tail.substr(blanks);
    if (number.front() == '+' || number.front() == '-')
        number.remove_prefix(1);
    if (number.empty())
        return false;
    for (const char c : number)
        if (!isAsciiDigit(c))
            return false;
    return true;
}

std::string_view withoutLeadingBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

} // namespace

GroupMarkerReading readGroupMarker(std::string_view line)
{
    std::string_view body = line.substr(0, line.size() - 1); // less the "+"

    // A frame inside a file, as a save writes it: the reference, blanks and the number.
    if (const auto hash = body.rfind('#'); hash != std::string_view::npos) {
        const auto blank = body.find(' ', hash);
        if (blank != std::string_view::npos && isFrameReference(body.substr(0, blank))
            && isBlanksThenNumber(body.substr(blank)))
            return withNumber(std::string(body.substr(0, blank)), withoutLeadingBlanks(body.substr(blank)));
    }

    if (!body.empty() && endsFramePath(body, body.size() - 1))
        return {{std::string(body), std::nullopt}, {}};

    // The saved form: the path's end with three characters between it and the "+" (one-digit number
    // after two blanks), else with four (two digits; the first of the four is passed over).
    std::optional<std::string_view> badNumberText;
    for (const std::size_t gap : std::array<std::size_t, 2>{3, 4}) {
        if (body.size() <= gap || !endsFramePath(body, body.size() - gap - 1))
            continue;
        const std::string_view path = body.substr(0, body.size() - gap);
        const std::string_view numberText = withoutLeadingBlanks(body.substr(body.size() - 3));
        if (parseInteger(numberText))
            return withNumber(std::string(path), numberText);
        badNumberText = numberText; // the other position is not tried: one "p" per line
        break;
    }

    // Path ending in "p" or "png", blanks, a number of any length.
    if (const auto p = body.find_last_of("pPgG");
        p != std::string_view::npos && endsFramePath(body, p) && isBlanksThenNumber(body.substr(p + 1)))
        return withNumber(std::string(body.substr(0, p + 1)), withoutLeadingBlanks(body.substr(p + 1)));

    // A marker without a frame line: the save's form for a separator with no frame before it.
    if (isBlanksThenNumber(body))
        return withNumber({}, withoutLeadingBlanks(body));

    if (badNumberText)
        return {{}, notAnInteger(*badNumberText)};
    return {{},
            "'" + std::string(line) + "' ends in \"+\" but is no group marker (expected a path "
            "ending in \"bmp\" or \"png\", two blanks, a group number and \"+\")"};
}

} // namespace spritel
