#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace spritel::cli {

// Texts the reports of `inspect` and `diff` share, text and JSON alike.

// A code in hexadecimal capitals with at least two digits: "0x42", "0x1F0".
std::string hexCode(std::uint32_t value);

// A colour as red, green and blue in hexadecimal: "#FF00FF".
std::string colourText(const std::array<std::uint8_t, 3>& rgb);

} // namespace spritel::cli
