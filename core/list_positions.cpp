/*
 * Reads position lists such as "1,4,7-9" into ranges and writes positions back in that form. The
 * first bad item throws std::invalid_argument, so a caller gets the whole list or nothing. Ranges
 * keep the order given, and repeats or overlaps are not merged.
 */
#include "core/list_positions.h"

#include "core/integer_text.h"

#include <stdexcept>

namespace spritel {

namespace {

std::size_t position(std::string_view text, std::string_view whole)
{
    const auto value = parseInteger(text);
    // parseInteger accepts a leading '+', which is refused here. It also refuses an empty text, so
    // front() is not reached for one.
    if (!value || *value < 1 || text.front() == '+')
        throw std::invalid_argument("'" + std::string(whole) + "' is not a list position (1 or more) or a range like 7-9");
    return static_cast<std::size_t>(*value);
}

} // namespace

PositionRange parsePositionRange(std::string_view text)
{
    // Searching from the second character leaves a leading '-' with its number, so "-3" is
    // reported as a bad position.
    const auto dash = text.find('-', 1);
    if (dash == std::string_view::npos) {
        const std::size_t p = position(text, text);
        return {p, p};
    }
    const PositionRange range{position(text.substr(0, dash), text), position(text.substr(dash + 1), text)};
    if (range.last < range.first)
        throw std::invalid_argument("'" + std::string(text) + "' is a range that runs backwards");
    return range;
}

std::vector<PositionRange> parsePositionList(std::string_view text)
{
    std::vector<PositionRange> ranges;
    for (;;) {
        const auto comma = text.find(',');
        // An empty item, as after a trailing comma, throws too.
        ranges.push_back(parsePositionRange(text.substr(0, comma)));
        if (comma == std::string_view::npos)
            return ranges;
        text.remove_prefix(comma + 1);
    }
}

std::string formatPositionList(const std::vector<std::size_t>& positions)
{
    std::string text;
    for (std::size_t i = 0; i < positions.size();) {
        std::size_t end = i + 1;
        // Finds runs in the order given, without sorting: 1, 2, 3, 5, 6 becomes "1-3,5,6".
        while (end < positions.size() && positions[end] == positions[end - 1] + 1)
            ++end;
        if (!text.empty())
            text += ',';
        text += std::to_string(positions[i]);
        if (end - i >= 3)
            text += '-' + std::to_string(positions[end - 1]);
        else if (end - i == 2)
            text += ',' + std::to_string(positions[i + 1]);
        i = end;
    }
    return text;
}

} // namespace spritel
