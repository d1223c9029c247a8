/*
 * Places a box on a canvas of another size by copying the row parts that forEachBoxRowOnCanvas
 * finds visible.
 */
#include "decode/frame_canvas.h"

#include "core/limits.h"

namespace spritel {

Bitmap boxOnCanvas(const Bitmap& box, std::int64_t left, std::int64_t top, std::int32_t width, std::int32_t height,
                   const Palette& palette)
{
    Bitmap canvas(width, height);
    canvas.palette = palette;
    forEachBoxRowOnCanvas(box, left, top, width, height,
                          [&](std::int64_t x, std::int64_t y, std::span<const std::uint8_t> pixels) {
                              // Canvas rows follow each other without padding: at width 100, x 5
                              // and y 2 land at index 205.
                              std::copy(pixels.begin(), pixels.end(),
                                        canvas.pixels.begin() + static_cast<std::ptrdiff_t>(y * width + x));
                          });
    return canvas;
}

Bitmap frameOnCanvas(const DecodedFrame& frame, std::int32_t width, std::int32_t height, const Palette& palette)
{
    // Must come first, since boxOnCanvas allocates the canvas without checking its size.
    checkPictureSize(width, height, "canvas");
    return boxOnCanvas(frame.box, frame.header.leftMargin, frame.header.topMargin, width, height, palette);
}

} // namespace spritel
