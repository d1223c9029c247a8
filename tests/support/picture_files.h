#pragma once

// Picture files of every kind the readers take, made by the tests themselves: BMPs field by field.

#include "core/bitmap.h"
#include "core/bytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace spritel::test {

// A BMP file as written: file header, info header of `infoSize` bytes (12: the core header with
// 16-bit sizes and 3-byte palette entries), masks, palette, then `pixels` as stored.
struct BmpFields {
    std::uint32_t infoSize = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;          // negative: rows stored top-down
    std::uint16_t bitCount = 8;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    // Written at offset 54 when the header has room for them (52 bytes and more), else right
    // after the info header.
    std::vector<std::uint32_t> masks;
    std::vector<PaletteEntry> palette;
    Bytes pixels;
};
Bytes buildBmp(const BmpFields& fields);

// The indices of `bitmap` packed `bits` to a pixel (1, 2, 4 or 8; the leftmost pixel in the high
// bits), each row padded with zeros to a multiple of `rowAlign` bytes, bottom-up as BMP rows are
// or top-down.
Bytes packRows(const Bitmap& bitmap, unsigned bits, unsigned rowAlign, bool bottomUp);

// The first `count` entries of a palette.
std::vector<PaletteEntry> paletteEntries(const Palette& palette, std::size_t count);

} // namespace spritel::test
