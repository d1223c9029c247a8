/*
 * Crops or extends a picture by copying the overlap of old and new sizes into a fresh bitmap that
 * then replaces the caller's.
 */
#include "preprocess/canvas_resize.h"

#include "core/error.h"

#include <algorithm>
#include <string>

namespace spritel {

void resizeCanvas(Bitmap& bitmap, std::int32_t width, std::int32_t height)
{
    if (width < 1 || height < 1)
        throw Error("canvas size " + std::to_string(width) + " x " + std::to_string(height)
                    + " is not valid: width and height must be positive");
    if (width == bitmap.width && height == bitmap.height)
        return;

    // Pixels outside the old picture (enlarging) stay index 0.
    Bitmap resized(width, height);
    resized.palette = bitmap.palette;
    // The overlap: going from 100 to 60 columns keeps 60, going to 150 keeps 100. The size check
    // above guarantees that clamp's upper bound is not below 0.
    const std::int32_t keptColumns = std::clamp(bitmap.width, 0, width);
    const std::int32_t keptRows = std::clamp(bitmap.height, 0, height);
    for (std::int32_t y = 0; y < keptRows; ++y) {
        const auto from = bitmap.row(y);
        std::copy(from.begin(), from.begin() + keptColumns, &resized.at(0, y));
    }
    bitmap = std::move(resized);
}

} // namespace spritel
