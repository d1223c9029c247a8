#include "encode/opaque_bounds.h"

#include <cstring>

namespace spritel {

namespace {

// Transparent stretches are most of a frame, so they are skipped eight pixels at a time.
constexpr std::int32_t kWord = sizeof(std::uint64_t);

std::uint64_t wordAt(const std::uint8_t* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// First column in [0, width) whose pixel is not `value`, or width.
std::int32_t firstOther(const std::uint8_t* row, std::int32_t width, std::uint8_t value)
{
    const std::uint64_t pattern = 0x0101010101010101ull * value;
    std::int32_t x = 0;
    while (width - x >= kWord && wordAt(row + x) == pattern)
        x += kWord;
    while (x < width && row[x] == value)
        ++x;
    return x;
}

// Last column in [1, width) whose pixel is not `value`, or 0: column 0 is never looked at.
std::int32_t lastOther(const std::uint8_t* row, std::int32_t width, std::uint8_t value)
{
    const std::uint64_t pattern = 0x0101010101010101ull * value;
    std::int32_t end = width; // columns end.. are known to hold `value`
    while (end - 1 >= kWord && wordAt(row + end - kWord) == pattern)
        end -= kWord;
    std::int32_t x = end - 1;
    while (x > 0 && row[x] == value)
        --x;
    return x > 0 ? x : 0;
}

} // namespace

// One pass over the rows from the top, keeping the running values of the bounds scan exactly:
// `right` starts at the width as "not yet set", and `bottom` drops by one for every transparent
// row after an opaque one and returns to the height at the next opaque row.
OpaqueBounds findOpaqueBounds(const Bitmap& bitmap, std::uint8_t transparent)
{
    const std::int32_t width = bitmap.width;
    const std::int32_t height = bitmap.height;

    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = width;
    std::int32_t bottom = height;
    bool opaqueRowSeen = false;

    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = bitmap.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);

        const std::int32_t first = firstOther(row, width, transparent);
        if (first >= width) { // a transparent row; scanned from the right it yields 0 and changes nothing
            if (opaqueRowSeen)
                --bottom;
            else
                ++top;
            continue;
        }
        if (!opaqueRowSeen || first < left)
            left = first;
        opaqueRowSeen = true;
        bottom = height;

        // A row opaque only in column 0 yields 0 from the right and leaves `right` alone.
        const std::int32_t last = lastOther(row, width, transparent);
        if (last > 0 && (right == width || last > right))
            right = last;
    }
    return {left, top, right + 1, bottom + 1};
}

} // namespace spritel
