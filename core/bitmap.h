#pragma once

#include "core/bytes.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace spritel {

struct PaletteEntry {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
    bool operator==(const PaletteEntry&) const = default;
};

using Palette = std::array<PaletteEntry, 256>;

// Size and palette of a picture (BMP or PNG, any kind), without its pixels.
struct BitmapInfo {
    std::int32_t width = 0;   // at least 1
    std::int32_t height = 0;  // row count, |biHeight| for a BMP
    bool topDown = false;     // rows stored top row first: a negative biHeight, or a PNG
    bool indexed = true;      // palette indices; false for true colour (16 bits per pixel or more, PNG without a palette)
    Palette palette{};        // entries past the file's colour count are zero; all zero when not indexed
};

// An 8-bit indexed picture in memory: `pixels` holds width x height indices, top row first,
// each row exactly `width` bytes (no padding).
struct Bitmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    Palette palette{};
    std::vector<std::uint8_t> pixels;

    Bitmap() = default;
    Bitmap(std::int32_t w, std::int32_t h, std::uint8_t fill = 0);

    // Row y counted from the top (0 first), column x from the left; both must be inside.
    std::uint8_t at(std::int32_t x, std::int32_t y) const { return pixels[index(x, y)]; }
    std::uint8_t& at(std::int32_t x, std::int32_t y) { return pixels[index(x, y)]; }

    // Like at(), but columns at or past the width (and any position outside) read as index 0.
    std::uint8_t pixelOr0(std::int32_t x, std::int32_t y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return at(x, y);
    }

    std::span<const std::uint8_t> row(std::int32_t y) const
    {
        return {pixels.data() + index(0, y), static_cast<std::size_t>(width)};
    }

private:
    std::size_t index(std::int32_t x, std::int32_t y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
};

// Stored row length of a BMP row of `width` 8-bit pixels: rounded up to a multiple of 4.
std::uint32_t bmpStride(std::uint32_t width);

// Readers of indexed pictures and of any picture's size and palette; core/picture.h reads true
// colour as well. `name` starts every error message ("<name>: not a BMP or PNG picture", ...).
//
// BMP: "BM"; a 12-byte core header (16-bit sizes, 3-byte palette entries), a 16- to 64-byte
// OS/2 2.x header or a 40-byte or larger Windows header (52, 56, 108, 124: masks, V4, V5); width
// >= 1, height != 0 (negative: rows stored top-down) within the picture limits of core/limits.h;
// 1, 4 or 8 bits per pixel uncompressed, 8 bits RLE8 or 4 bits RLE4 (bottom-up only); a palette
// of biClrUsed entries (0 means 2^bits; at most 256) right after the info header; the pixel array
// at the pixel-data offset, bytes after it ignored. 1- and 4-bit pixels come out as 8-bit indices;
// an index past the palette stays as it is and its entry reads zero. core/bmp_rle.h says how an
// RLE stream is read.
// PNG: indexed PNG of 1, 2, 4 or 8 bits, with its PLTE palette (tRNS ignored: indices keep
// their roles).
//
// parseBitmap/readBitmap refuse a true-colour picture: "<name>: is a true-colour picture (24 bits
// per pixel); it needs a palette to be mapped onto". parseBitmapInfo/readBitmapInfo take every
// kind core/picture.h reads and report true colour as `indexed == false`.
BitmapInfo parseBitmapInfo(std::span<const std::uint8_t> file, const std::string& name);
Bitmap parseBitmap(std::span<const std::uint8_t> file, const std::string& name);

// File readers: throw Error naming the file. readBitmapInfo reads only the headers and palette
// (for a PNG, the chunks before the pixel data), never the pixels.
BitmapInfo readBitmapInfo(const std::filesystem::path& path);
Bitmap readBitmap(const std::filesystem::path& path);

// Writer: a plain 8-bit BMP (40-byte info header, 256-entry palette, bottom-up rows, zero padding).
Bytes encodeBitmap(const Bitmap& bitmap);
void writeBitmap(const std::filesystem::path& path, const Bitmap& bitmap);

} // namespace spritel
