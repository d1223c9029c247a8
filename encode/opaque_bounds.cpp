#include "encode/opaque_bounds.h"

#include "core/byte_words.h"

namespace spritel {

namespace {

// First column in [0, width) whose pixel is not `value`, or width. Transparent stretches are
// most of a frame, so they are skipped a word at a time.
std::int32_t firstOther(const std::uint8_t* row, std::int32_t width, std::uint8_t value)
{
    return static_cast<std::int32_t>(words::countEqual(row, static_cast<std::size_t>(width), value));
}

// Last column in [1, width) whose pixel is not `value`, or 0: column 0 is never looked at.
std::int32_t lastOther(const std::uint8_t* row, std::int32_t width, std::uint8_t value)
{
    const auto last = width - 1 - static_cast<std::int32_t>(words::countEqualBackward(row, static_cast<std::size_t>(width), value));
    return last > 0 ? last : 0;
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
    return findOpaqueBounds(CanvasView(bitmap), transparent);
}

} // namespace spritel
