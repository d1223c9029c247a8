#pragma once

#include "core/bitmap.h"
#include "core/bytes.h"
#include "core/picture.h"

namespace spritel {

// A PNG file of an indexed picture (8-bit palette indices, its 256-entry palette) or of a
// true-colour one (8-bit RGBA). Throws Error when the encoder fails.
Bytes encodePng(const Bitmap& bitmap);
Bytes encodePng(const RgbaImage& image);

} // namespace spritel
