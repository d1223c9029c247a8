#include "cli/build_options.h"

#include "core/integer_text.h"
#include "core/setting_names.h"

#include <stdexcept>

namespace spritel::cli {

namespace {

std::int32_t side(std::string_view text, std::string_view whole)
{
    const auto value = parseInteger(text);
    if (!value || *value < 1)
        throw std::invalid_argument("'" + std::string(whole) + "' is not a size WIDTHxHEIGHT of whole numbers of 1 or more");
    return *value;
}

} // namespace

std::pair<std::int32_t, std::int32_t> parseCanvasSize(std::string_view text)
{
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        throw std::invalid_argument("'" + std::string(text) + "' is not a size WIDTHxHEIGHT of whole numbers of 1 or more");
    return {side(text.substr(0, x), text), side(text.substr(x + 1), text)};
}

std::optional<std::int32_t> parseOffset(std::string_view text)
{
    if (text == "auto" || text == "Auto")
        return std::nullopt;
    const auto value = parseInteger(text);
    if (!value)
        throw std::invalid_argument("'" + std::string(text) + "' is not a whole number or \"auto\"");
    return *value;
}

unsigned parseThreadCount(std::string_view text)
{
    const auto value = parseInteger(text);
    if (!value || *value < 1 || static_cast<unsigned>(*value) > kMaxThreads)
        throw std::invalid_argument("'" + std::string(text) + "' is not a thread count: give a whole number from 1 to "
                                    + std::to_string(kMaxThreads));
    return static_cast<unsigned>(*value);
}

} // namespace spritel::cli
