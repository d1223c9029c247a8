#pragma once

#include "core/bitmap.h"
#include "decode/frame_decode.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace spritel {

// Walks the rows of `box` put with its top-left corner at (left, top) on a width x height canvas:
// calls row(canvasX, canvasY, pixels) once for each box row that falls on the canvas, with the
// part of the row inside it (canvasX is where that part starts). What falls outside is skipped.
template <typename RowFn>
void forEachBoxRowOnCanvas(const Bitmap& box, std::int64_t left, std::int64_t top, std::int64_t width,
                           std::int64_t height, RowFn&& row)
{
    const std::int64_t firstX = std::max<std::int64_t>(left, 0);
    const std::int64_t endX = std::min<std::int64_t>(left + box.width, width);
    if (firstX >= endX)
        return;
    const std::int64_t firstY = std::max<std::int64_t>(top, 0);
    const std::int64_t endY = std::min<std::int64_t>(top + box.height, height);
    for (std::int64_t cy = firstY; cy < endY; ++cy) {
        const std::span<const std::uint8_t> pixels = box.row(static_cast<std::int32_t>(cy - top));
        row(firstX, cy, pixels.subspan(static_cast<std::size_t>(firstX - left), static_cast<std::size_t>(endX - firstX)));
    }
}

// `box` on a width x height canvas with its top-left corner at (left, top), index 0 elsewhere;
// what falls outside the canvas is cut off. The canvas size must have been checked.
Bitmap boxOnCanvas(const Bitmap& box, std::int64_t left, std::int64_t top, std::int32_t width, std::int32_t height,
                   const Palette& palette);

// A decoded frame on a width x height canvas: its stored box at its margins, index 0 elsewhere;
// what falls outside the canvas is cut off. Throws Error when the canvas is larger than a picture
// may be.
Bitmap frameOnCanvas(const DecodedFrame& frame, std::int32_t width, std::int32_t height, const Palette& palette);

} // namespace spritel
