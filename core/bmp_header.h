#pragma once

// The headers of a BMP file: which of its kinds it is, where its pixels are and how they are
// stored, and its palette. Shared by the pixel readers (core/bmp_reader.h) and the size-and-palette
// reader (core/bitmap.h), which never needs the pixels.

#include "core/bitmap.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace spritel {

inline constexpr std::size_t kBmpFileHeaderSize = 14;

// How the pixel array is stored.
enum class BmpCoding {
    plain,    // rows of packed pixels, each padded to 4 bytes
    rle8,     // 8-bit run-length stream
    rle4,     // 4-bit run-length stream
    masked,   // 16- or 32-bit pixels whose channels the masks pick out (BI_RGB 16 and 32 too)
};

struct BmpHeader {
    BitmapInfo info;              // size, row order, palette (indexed pictures only), indexed
    std::uint16_t bitCount = 0;   // 1, 4, 8, 16, 24 or 32
    BmpCoding coding = BmpCoding::plain;
    // Red, green, blue and alpha masks of `masked` pixels; a zero alpha mask means opaque.
    std::array<std::uint32_t, 4> masks{};
    std::uint64_t pixelOffset = 0; // from the file header; not checked against the file's size

    // Bytes of one stored row of a plain pixel array: bitCount x width bits rounded up to 4 bytes.
    std::uint64_t stride() const;
};

// Reads and checks the file header, info header, masks and palette; the pixels are not looked at,
// so `file` may end after the palette. Throws Error starting with "<name>: " for anything that is
// not a BMP of a kind Spritel reads, naming the kind ("holds a JPEG picture", "2 bits per pixel").
BmpHeader parseBmpHeader(std::span<const std::uint8_t> file, const std::string& name);

// How many bytes from the start of a BMP file parseBmpHeader needs at most, as far as the first
// `start` bytes tell (the info header's size is in bytes 14 to 17).
std::uint64_t bmpHeadersEnd(std::span<const std::uint8_t> start);

} // namespace spritel
