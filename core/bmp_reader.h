#pragma once

// The pixels of a BMP file whose headers core/bmp_header.h has read, in every stored form.

#include "core/bmp_header.h"
#include "core/picture.h"

#include <span>
#include <string>

namespace spritel {

// 1-, 4- and 8-bit pictures (plain, RLE8, RLE4) come out as a Bitmap of 8-bit indices with the
// header's palette; 16-, 24- and 32-bit pictures as an RgbaImage. 24-bit pixels are opaque; 16-
// and 32-bit pixels take each channel through its mask, scaled to 8 bits, and alpha through the
// alpha mask when there is one (BI_RGB 32-bit: the 4th byte). Alpha that is zero in every pixel
// means opaque: writers that leave the 4th byte unused fill it with zeros, and a picture with no
// visible pixel is never what an artist saved. Throws Error naming `name` when the pixel array is
// cut short or the RLE stream is damaged (core/bmp_rle.h).
Picture decodeBmp(std::span<const std::uint8_t> file, const BmpHeader& header, const std::string& name);

// An indexed picture's pixels into `bitmap`, whose storage is reused (grown when too small).
void decodeIndexedBmp(std::span<const std::uint8_t> file, const BmpHeader& header, const std::string& name,
                      Bitmap& bitmap);

} // namespace spritel
