// The implementation before the word-wise scans, unchanged but for its namespace: the fast one
// must match it bit for bit (see the randomised sameness tests).
#include "tests/encode/reference_encoders.h"

#include <cstring>

namespace spritel::reference {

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

// Where one canvas row differs from `value`, as the bounds scan sees it: `first` is the width
// for a row that does not differ, `last` as lastOther yields it. The row is `columns` picture
// pixels followed by width - columns pixels of index 0.
struct RowScan {
    std::int32_t first;
    std::int32_t last;
};

RowScan scanRow(const std::uint8_t* pixels, std::int32_t columns, std::int32_t width, std::uint8_t value)
{
    const bool tailDiffers = columns < width && value != 0;
    const std::int32_t first = firstOther(pixels, columns, value);
    if (first == columns && !tailDiffers)
        return {width, 0};
    return {first, tailDiffers ? width - 1 : lastOther(pixels, columns, value)};
}

} // namespace

// One pass over the rows from the top, keeping the running values of the bounds scan exactly:
// `right` starts at the width as "not yet set", and `bottom` drops by one for every transparent
// row after an opaque one and returns to the height at the next opaque row. Canvas rows below the
// picture are all index 0: with 0 transparent they are counted at once, otherwise each of them is
// the same opaque row and the first one settles what all of them do.
OpaqueBounds findOpaqueBounds(const CanvasView& canvas, std::uint8_t transparent)
{
    const std::int32_t width = canvas.width();
    const std::int32_t height = canvas.height();

    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = width;
    std::int32_t bottom = height;
    bool opaqueRowSeen = false;

    auto transparentRows = [&](std::int32_t count) {
        if (opaqueRowSeen)
            bottom -= count;
        else
            top += count;
    };
    auto opaqueRow = [&](const RowScan& scan) {
        if (!opaqueRowSeen || scan.first < left)
            left = scan.first;
        opaqueRowSeen = true;
        bottom = height;
        // A row opaque only in column 0 yields 0 from the right and leaves `right` alone.
        if (scan.last > 0 && (right == width || scan.last > right))
            right = scan.last;
    };

    const std::int32_t rows = canvas.pictureRows();
    const std::int32_t columns = canvas.pictureColumns();
    for (std::int32_t y = 0; y < rows; ++y) {
        const RowScan scan = scanRow(canvas.pictureRow(y), columns, width, transparent);
        if (scan.first >= width) // scanned from the right, a transparent row yields 0 and changes nothing
            transparentRows(1);
        else
            opaqueRow(scan);
    }
    if (const std::int32_t below = height - rows; below > 0) {
        if (transparent == 0 || width == 0)
            transparentRows(below);
        else
            opaqueRow({0, width - 1});
    }
    return {left, top, right + 1, bottom + 1};
}

OpaqueBounds findOpaqueBounds(const Bitmap& bitmap, std::uint8_t transparent)
{
    return reference::findOpaqueBounds(CanvasView(bitmap), transparent);
}

} // namespace spritel::reference
