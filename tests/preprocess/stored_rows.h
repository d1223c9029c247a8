#pragma once

#include "core/bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace spritel::test {

// The shadow walks count rows from the bottom of the picture (stored row 0 is the bottom row);
// these address a bitmap the same way, so tests read like the walks.
inline std::uint8_t& stored(Bitmap& bitmap, std::int32_t row, std::int32_t byte)
{
    return bitmap.at(byte, bitmap.height - 1 - row);
}

inline std::uint8_t stored(const Bitmap& bitmap, std::int32_t row, std::int32_t byte)
{
    return bitmap.at(byte, bitmap.height - 1 - row);
}

// The picture as text, top row first ("0 5 9"), so a failed comparison shows where it differs.
inline std::vector<std::string> picture(const Bitmap& bitmap)
{
    std::vector<std::string> rows;
    for (std::int32_t y = 0; y < bitmap.height; ++y) {
        std::string row;
        for (std::int32_t x = 0; x < bitmap.width; ++x)
            row += (x ? " " : "") + std::to_string(bitmap.at(x, y));
        rows.push_back(row);
    }
    return rows;
}

} // namespace spritel::test
