#include "deflist/group_marker.h"

#include "core/integer_text.h"

#include <array>

namespace spritel {

namespace {

constexpr int kMaxGroupNumber = 255;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The last letter of "bmp", in either case (a ".BMP" file keeps its name in a saved DefList).
bool isP(char c) { return c == 'p' || c == 'P'; }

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
        if (!isDigit(c))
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

    if (!body.empty() && isP(body.back()))
        return {{std::string(body), std::nullopt}, {}};

    // The saved form: the "p" with three characters between it and the "+" (one-digit number
    // after two blanks), else with four (two digits; the first of the four is passed over).
    std::optional<std::string_view> badNumberText;
    for (const std::size_t gap : std::array<std::size_t, 2>{3, 4}) {
        if (body.size() <= gap || !isP(body[body.size() - gap - 1]))
            continue;
        const std::string_view path = body.substr(0, body.size() - gap);
        const std::string_view numberText = withoutLeadingBlanks(body.substr(body.size() - 3));
        if (parseInteger(numberText))
            return withNumber(std::string(path), numberText);
        badNumberText = numberText; // the other position is not tried: one "p" per line
        break;
    }

    // Path ending in "p", blanks, a number of any length.
    if (const auto p = body.find_last_of("pP"); p != std::string_view::npos && isBlanksThenNumber(body.substr(p + 1)))
        return withNumber(std::string(body.substr(0, p + 1)), withoutLeadingBlanks(body.substr(p + 1)));

    // A marker without a frame line: the save's form for a separator with no frame before it.
    if (isBlanksThenNumber(body))
        return withNumber({}, withoutLeadingBlanks(body));

    if (badNumberText)
        return {{}, notAnInteger(*badNumberText)};
    return {{},
            "'" + std::string(line) + "' ends in \"+\" but is no group marker (expected a path "
            "ending in \"bmp\", two blanks, a group number and \"+\")"};
}

} // namespace spritel
