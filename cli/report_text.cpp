/*
 * Formats codes and colours as hexadecimal capitals; the 16-byte buffers have room for the longest
 * results, 0xFFFFFFFF and #FFFFFF.
 */
#include "cli/report_text.h"

#include <cstdio>

namespace spritel::cli {

std::string hexCode(std::uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%02X", value);
    return buffer;
}

std::string colourText(const std::array<std::uint8_t, 3>& rgb)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
    return buffer;
}

} // namespace spritel::cli
