#include "decode/frame_canvas.h"

#include "core/limits.h"

namespace spritel {

Bitmap frameOnCanvas(const DecodedFrame& frame, std::int32_t width, std::int32_t height, const Palette& palette)
{
    checkPictureSize(width, height, "canvas");
    Bitmap canvas(width, height);
    canvas.palette = palette;
    const auto& box = frame.box;
    for (std::int32_t y = 0; y < box.height; ++y) {
        const std::int64_t cy = std::int64_t{frame.header.topMargin} + y;
        if (cy < 0 || cy >= height)
            continue;
        for (std::int32_t x = 0; x < box.width; ++x) {
            const std::int64_t cx = std::int64_t{frame.header.leftMargin} + x;
            if (cx >= 0 && cx < width)
                canvas.at(static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy)) = box.at(x, y);
        }
    }
    return canvas;
}

} // namespace spritel
