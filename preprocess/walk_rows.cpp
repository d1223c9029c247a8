/*
 * Maps positions in a bottom-up, padded BMP layout onto a bitmap whose rows lie top-down without
 * padding, and paints shade under source pixels. The constructor fixes the geometry that the other
 * members rely on; single-byte access goes through at(), which picks pixel, padding or nothing,
 * while shadeUnder works on plain row pointers.
 */
#include "preprocess/walk_rows.h"

#include "core/byte_words.h"

#include <algorithm>

namespace spritel {

namespace {

// An empty picture (no rows or no columns) walks nothing.
std::uint32_t low16(std::int32_t count)
{
    return count > 0 ? static_cast<std::uint16_t>(count) : 0;
}

} // namespace

WalkRows::WalkRows(Bitmap& bitmap)
{
    if (bitmap.width <= 0 || bitmap.height <= 0)
        return;
    width_ = static_cast<std::uint64_t>(bitmap.width);
    stride_ = bmpStride(static_cast<std::uint32_t>(bitmap.width));
    walkWidth_ = low16(bitmap.width);
    walkHeight_ = low16(bitmap.height);
    // Start of the bottom picture row; row u lies u * width_ bytes before it.
    rows_ = bitmap.pixels.data() + (static_cast<std::size_t>(bitmap.height) - 1) * width_;
    if (walkWidth_ >= 2) {
        walkedEnd_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(walkWidth_ + 1, width_));
        visitsExtraByte_ = walkWidth_ == width_;
    }
    padding_.assign(static_cast<std::size_t>((stride_ - width_) * walkHeight_), 0);
}

std::uint8_t* WalkRows::at(std::uint64_t position)
{
    // An empty picture leaves the stride 0, which must not reach the division.
    if (stride_ == 0)
        return nullptr;
    const std::uint64_t u = position / stride_;
    const std::uint64_t w = position % stride_;
    if (!held(u))
        return nullptr;
    if (w < width_)
        return row(u) + w;
    // With width 5 and stride 8, position 22 is row 2, byte 6, so padding byte 2 * 3 + 1 = 7.
    return padding_.data() + u * (stride_ - width_) + (w - width_);
}

std::uint8_t WalkRows::get(std::uint64_t position) const
{
    const std::uint8_t* byte = at(position);
    return byte ? *byte : 0;
}

void WalkRows::set(std::uint64_t position, std::uint8_t value)
{
    if (std::uint8_t* byte = at(position))
        *byte = value;
}

bool WalkRows::walkSeesPixels(std::uint32_t u) const
{
    if (!held(u))
        return false; // the extra byte of that row is past the held rows too
    const std::uint8_t* columns = rows_ - static_cast<std::ptrdiff_t>(u * width_);
    // Cannot underflow, as walkedEnd_ is never below 2.
    const std::size_t walked = walkedEnd_ - 2;
    if (walked > 0 && words::countEqual(columns + 2, walked, 0) < walked)
        return true;
    return visitsExtraByte_ && get(u * stride_ + walkWidth_) != 0;
}

void shadeUnder(const std::uint8_t* source, std::uint8_t* target, std::size_t n, std::uint8_t shade)
{
    const std::uint64_t shadeWord = words::broadcast(shade);
    std::size_t i = 0;
    while (n - i >= words::kSize) {
        if (n - i >= 4 * words::kSize // long empty stretches go four words a step
            && (words::load(source + i) | words::load(source + i + 8) | words::load(source + i + 16)
                | words::load(source + i + 24)) == 0) {
            i += 4 * words::kSize;
            continue;
        }
        // The source word is loaded before the store. With target behind source in one row, the
        // store ends before the next source word, so fresh shade never casts shade itself.
        if (const std::uint64_t from = words::load(source + i)) {
            const std::uint64_t onto = words::load(target + i);
            // Painted lanes are 0 in the target, so OR puts in the exact shade: source 7, 0, 9
            // over target 0, 0, 3 with shade 4 gives 4, 0, 3.
            if (const std::uint64_t paint = words::nonZero(from) & ~words::nonZero(onto))
                words::store(target + i, onto | (words::spread(paint) & shadeWord));
        }
        i += words::kSize;
    }
    for (; i < n; ++i) {
        if (source[i] != 0 && target[i] == 0)
            target[i] = shade;
    }
}

} // namespace spritel
