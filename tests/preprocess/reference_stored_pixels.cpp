// The implementation before the word-wise scans, unchanged but for its namespace: the fast one
// must match it bit for bit (see the randomised sameness tests).
#include "tests/preprocess/reference_stored_pixels.h"

#include <algorithm>

namespace spritel::reference {

namespace {

// Bitmap row (top first) that holds stored row `u` (bottom first).
std::size_t bitmapRowOf(const Bitmap& bitmap, std::uint32_t u)
{
    return static_cast<std::size_t>(bitmap.height) - 1 - u;
}

// An empty picture (no rows or no columns) walks nothing.
std::uint16_t low16(std::int32_t count)
{
    return count > 0 ? static_cast<std::uint16_t>(count) : 0;
}

} // namespace

StoredPixels::StoredPixels(const Bitmap& bitmap)
    : stride_(bitmap.width > 0 ? bmpStride(static_cast<std::uint32_t>(bitmap.width)) : 0)
    , walkWidth_(low16(bitmap.width))
    , walkHeight_(bitmap.width > 0 ? low16(bitmap.height) : 0)
    , bytes_(static_cast<std::size_t>(stride_) * walkHeight_, 0)
{
    const auto width = static_cast<std::size_t>(bitmap.width);
    for (std::uint32_t u = 0; u < walkHeight_; ++u) {
        const auto* from = bitmap.pixels.data() + bitmapRowOf(bitmap, u) * width;
        std::copy(from, from + width, bytes_.begin() + static_cast<std::ptrdiff_t>(u * stride_));
    }
}

void StoredPixels::copyTo(Bitmap& bitmap) const
{
    const auto width = static_cast<std::size_t>(bitmap.width);
    for (std::uint32_t u = 0; u < walkHeight_; ++u) {
        const auto from = bytes_.begin() + static_cast<std::ptrdiff_t>(u * stride_);
        std::copy(from, from + static_cast<std::ptrdiff_t>(width),
                  bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(bitmapRowOf(bitmap, u) * width));
    }
}

} // namespace spritel::reference
