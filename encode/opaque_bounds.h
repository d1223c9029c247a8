#pragma once

#include "core/bitmap.h"
#include "encode/canvas_view.h"

#include <cstdint>

namespace spritel {

// The box of non-transparent pixels, measured exactly as the encoders expect it:
// left: smallest opaque column (0 when none); top: transparent rows above the first opaque one
// (the height when none); right: largest opaque column greater than 0, plus 1 (width + 1 when
// no opaque pixel stands right of column 0); bottom: row number (from 1) of the last opaque row
// plus 1 (height + 1 when none).
struct OpaqueBounds {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const OpaqueBounds&) const = default;
};

// Measured on the canvas: width and height are the canvas's, and canvas pixels outside the
// picture (index 0) count like any other pixel.
OpaqueBounds findOpaqueBounds(const CanvasView& canvas, std::uint8_t transparent = 0);

// The picture on a canvas of its own size.
OpaqueBounds findOpaqueBounds(const Bitmap& bitmap, std::uint8_t transparent = 0);

} // namespace spritel
