#pragma once

// PNG pictures, read with libspng.

#include "core/bitmap.h"
#include "core/picture.h"

#include <cstdint>
#include <span>
#include <string>

namespace spritel {

// True when `file` starts with the 8-byte PNG signature.
bool hasPngSignature(std::span<const std::uint8_t> file);

struct PngHeader {
    BitmapInfo info;        // indexed (colour type 3) with its PLTE palette, or true colour
    std::string colourKind; // for messages: "RGB with alpha, 16 bits a channel"
};

// Reads the chunks before the pixel data (IHDR, PLTE, ...); `file` may end after the first IDAT
// chunk's length and type. The size is checked against core/limits.h before libspng looks at it.
PngHeader parsePngHeader(std::span<const std::uint8_t> file, const std::string& name);

// Indexed PNG of 1, 2, 4 or 8 bits -> Bitmap of 8-bit indices with the PLTE palette (tRNS is not
// applied: indices keep their roles; an index past the palette stays, its entry reads zero).
// Greyscale, greyscale with alpha, RGB and RGBA of any bit depth -> RgbaImage (16 bits scaled to
// 8, tRNS applied as alpha, no gamma correction: the stored values). Interlaced pictures too.
// A damaged or cut-short file is an Error "<name>: cannot read PNG: <libspng's reason>".
Picture decodePng(std::span<const std::uint8_t> file, const std::string& name);

// How many bytes from the start of a PNG file parsePngHeader needs, as far as the first `start`
// bytes tell: up to the first IDAT chunk's type, or past the end of `start` when the chunks run on.
std::uint64_t pngHeadersEnd(std::span<const std::uint8_t> start);

} // namespace spritel
