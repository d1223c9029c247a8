#pragma once

// Picture files of every kind the readers take, made by the tests themselves: BMPs field by field
// and PNGs through libspng's encoder.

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
// bits), each row padded with zeros to a multiple of `rowAlign` bytes: BMP rows (align 4,
// bottom-up) or PNG rows (align 1, top-down).
Bytes packRows(const Bitmap& bitmap, unsigned bits, unsigned rowAlign, bool bottomUp);

// The first `count` entries of a palette.
std::vector<PaletteEntry> paletteEntries(const Palette& palette, std::size_t count);

// A PNG file made with libspng.
struct PngFields {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::uint8_t bitDepth = 8;
    std::uint8_t colourType = 3;      // 0 grey, 2 RGB, 3 indexed, 4 grey and alpha, 6 RGBA
    bool interlaced = false;
    std::vector<PaletteEntry> palette; // PLTE, for indexed pictures
    std::vector<std::uint8_t> transparency; // tRNS alpha of the first palette entries, if any
    Bytes samples;                     // rows as a PNG holds them: packed, 16-bit samples big-endian
};
Bytes encodePng(const PngFields& fields);

// An indexed PNG of `bitmap` at `bits` per pixel with the first `paletteSize` palette entries.
Bytes indexedPng(const Bitmap& bitmap, std::uint8_t bits, std::size_t paletteSize, bool interlaced = false);

// `png` with a chunk of `type` and `data` put before its second chunk (right after IHDR).
Bytes withChunkAfterHeader(const Bytes& png, const std::string& type, const Bytes& data);

// The message parsePicture gives for `file`, or "(read without error)".
std::string pictureErrorOf(const Bytes& file, const std::string& name);

// Byte offset of the first chunk of `type` (its length field) in a PNG file.
std::size_t pngChunkOffset(const Bytes& png, const std::string& type);

} // namespace spritel::test
