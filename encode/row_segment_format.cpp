#include "encode/row_segment_format.h"

#include "encode/opaque_bounds.h"
#include "encode/record_bytes.h"
#include "encode/segment_codes.h"

#include <algorithm>
#include <vector>

namespace spritel {

namespace {

using namespace segment;

void appendRuns(Bytes& out, std::uint8_t index, std::size_t length)
{
    for (; length > kRowRunMax; length -= kRowRunMax) {
        out.push_back(index);
        out.push_back(static_cast<std::uint8_t>(kRowRunMax - 1));
    }
    out.push_back(index);
    out.push_back(static_cast<std::uint8_t>(length - 1));
}

void appendLiterals(Bytes& out, const std::uint8_t* pixels, std::size_t length)
{
    while (length > 0) {
        const std::size_t take = std::min<std::size_t>(length, kRowLiteralMax);
        out.push_back(kRowLiteralCode);
        out.push_back(static_cast<std::uint8_t>(take - 1));
        out.insert(out.end(), pixels, pixels + take);
        pixels += take;
        length -= take;
    }
}

// One stored row, already cut to the box. A pass of "run, then literal stretch" over the row
// writes exactly the maximal runs of one index below 8 and the maximal stretches of indices 8 or
// more, in order, so each is taken here as it comes. The literal step is only tried before the
// picture width; past it every column reads 0 and is a run anyway.
void appendRow(Bytes& out, std::span<const std::uint8_t> pixels)
{
    std::size_t x = 0;
    while (x < pixels.size()) {
        const std::uint8_t index = pixels[x];
        std::size_t end = x + 1;
        if (index < kRowRunIndexLimit) {
            while (end < pixels.size() && pixels[end] == index)
                ++end;
            appendRuns(out, index, end - x);
        } else {
            while (end < pixels.size() && pixels[end] >= kRowRunIndexLimit)
                ++end;
            appendLiterals(out, pixels.data() + x, end - x);
        }
        x = end;
    }
}

} // namespace

Bytes encodeRowSegmentFrame(const Bitmap& bitmap, const RowSegmentParams& params)
{
    OpaqueBounds bounds = findOpaqueBounds(bitmap, 0);

    // The box may reach one column past the width (right bound width + 1) but never past the
    // stored row; it reaches one row past the last opaque row but never past the picture.
    const auto stride = static_cast<std::int32_t>(bmpStride(static_cast<std::uint32_t>(std::max(bitmap.width, 0))));
    bounds.right = std::min(bounds.right, stride);
    if (bounds.bottom >= 0)
        bounds.bottom = std::min(bounds.bottom, bitmap.height);
    bounds.left = std::max(bounds.left, 0);
    bounds.top = std::max(bounds.top, 0);

    const std::int32_t storedRows = std::max(bounds.bottom - bounds.top, 0);
    const auto boxWidth = static_cast<std::size_t>(bounds.right - bounds.left);
    const std::size_t tableSize = 4 * static_cast<std::size_t>(storedRows);

    Bytes record(kFrameHeaderSize + tableSize);
    record.reserve(record.size() + static_cast<std::size_t>(storedRows) * (boxWidth + 8));

    // Stored rows are copied into a zero-filled row of stride columns, so that the column past
    // the width, when the box takes it, reads index 0.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(stride), 0);
    const auto width = static_cast<std::size_t>(std::max(bitmap.width, 0));
    std::size_t tableAt = kFrameHeaderSize;
    for (std::int32_t y = bounds.top; y < bounds.bottom; ++y) {
        const std::size_t rowOffset = record.size() - kFrameHeaderSize;
        detail::storeU32(record, tableAt, static_cast<std::uint32_t>(rowOffset));
        tableAt += 4;
        std::copy_n(bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width), width, row.begin());
        appendRow(record, std::span(row).subspan(static_cast<std::size_t>(bounds.left), boxWidth));
    }

    FrameHeader header;
    header.dataSize = static_cast<std::uint32_t>(record.size() - kFrameHeaderSize);
    header.format = 1;
    header.fullWidth = params.fullWidth;
    header.fullHeight = params.fullHeight;
    header.width = static_cast<std::uint32_t>(boxWidth);
    header.height = static_cast<std::uint32_t>(storedRows);
    header.leftMargin = detail::marginOf(bounds.left, params.offsets.x);
    header.topMargin = detail::marginOf(bounds.top, params.offsets.y);
    detail::storeFrameHeader(record, header);
    return record;
}

} // namespace spritel
