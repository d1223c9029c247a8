#pragma once

#include "core/bitmap.h"
#include "decode/frame_decode.h"

#include <cstdint>

namespace spritel {

// A decoded frame on a width x height canvas: its stored box at its margins, index 0 elsewhere;
// what falls outside the canvas is cut off.
Bitmap frameOnCanvas(const DecodedFrame& frame, std::int32_t width, std::int32_t height, const Palette& palette);

} // namespace spritel
