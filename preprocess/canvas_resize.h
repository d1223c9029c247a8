#pragma once

#include "core/bitmap.h"

#include <cstdint>

namespace spritel {

// Brings the picture to width x height, keeping its top-left corner: rows are dropped or added
// at the bottom, columns at the right; added pixels are index 0. Both sizes must be positive.
void resizeCanvas(Bitmap& bitmap, std::int32_t width, std::int32_t height);

} // namespace spritel
