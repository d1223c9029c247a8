#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace spritel {

// An integer text: an optional sign and decimal digits, no blanks, within signed 32 bits.
std::optional<std::int32_t> parseInteger(std::string_view text);

} // namespace spritel
