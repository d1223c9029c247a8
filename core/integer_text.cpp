#include "core/integer_text.h"

#include <charconv>

namespace spritel {

std::optional<std::int32_t> parseInteger(std::string_view text)
{
    // from_chars takes a leading '-' but no '+'; a '+' may stand alone in front of the digits.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace spritel
