#include "encode/row_segment_format.h"

#include "core/byte_words.h"
#include "core/error.h"
#include "core/limits.h"
#include "encode/opaque_bounds.h"
#include "encode/record_bytes.h"
#include "encode/segment_codes.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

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

// One stored row, already cut to the box: `pixels` from the picture, then `zeros` columns of
// index 0 (the canvas past the picture and the stored row's padding). A pass of "run, then
// literal stretch" over the row writes exactly the maximal runs of one index below 8 and the
// maximal stretches of indices 8 or more, in order, so each is taken here as it comes, its end
// found a word at a time; a run of index 0 that reaches the end of the picture's pixels goes on
// over the zeros.
void appendRow(Bytes& out, std::span<const std::uint8_t> pixels, std::size_t zeros)
{
    const std::uint8_t* const row = pixels.data();
    const std::size_t size = pixels.size();
    std::size_t x = 0;
    while (x < size) {
        const std::uint8_t index = row[x];
        const std::size_t rest = size - x - 1;
        if (index < kRowRunIndexLimit) {
            std::size_t length = 1 + words::countEqual(row + x + 1, rest, index);
            x += length;
            if (x == size && index == 0)
                length += std::exchange(zeros, 0);
            appendRuns(out, index, length);
        } else {
            const std::size_t length = 1 + words::countAtLeast(row + x + 1, rest, kRowRunIndexLimit);
            appendLiterals(out, row + x, length);
            x += length;
        }
    }
    if (zeros > 0)
        appendRuns(out, 0, zeros);
}

// Row data a frame's 32-bit data size can count.
constexpr std::uint64_t kMaxDataSize = std::numeric_limits<std::uint32_t>::max();

} // namespace

Bytes encodeRowSegmentFrame(const CanvasView& canvas, const RowSegmentParams& params)
{
    OpaqueBounds bounds = findOpaqueBounds(canvas, 0);

    // The box may reach one column past the canvas width (right bound width + 1) but never past
    // the stored row; it reaches one row past the last opaque row but never past the canvas.
    const auto stride = static_cast<std::int32_t>(bmpStride(static_cast<std::uint32_t>(canvas.width())));
    bounds.right = std::min(bounds.right, stride);
    if (bounds.bottom >= 0)
        bounds.bottom = std::min(bounds.bottom, canvas.height());
    bounds.left = std::max(bounds.left, 0);
    bounds.top = std::max(bounds.top, 0);

    const std::int32_t storedRows = std::max(bounds.bottom - bounds.top, 0);
    const auto boxWidth = static_cast<std::size_t>(bounds.right - bounds.left);
    const std::size_t tableSize = 4 * static_cast<std::size_t>(storedRows);

    auto tooLarge = [&](const std::string& amount) {
        return Error("format 1 box of " + std::to_string(boxWidth) + " x " + std::to_string(storedRows)
                     + " pixels takes " + amount + " of row data; a frame holds at most "
                     + byteSizeText(kMaxDataSize));
    };
    // Every segment covers at most 255 pixels with a code of two bytes: a lower bound of the
    // size, known before any row is stored (a wide canvas can make it huge).
    const std::uint64_t rowMinimum = 4 + 2 * ((boxWidth + kRowLiteralMax - 1) / kRowLiteralMax);
    const std::uint64_t minimum = checkedMultiply(rowMinimum, static_cast<std::uint64_t>(storedRows))
                                      .value_or(std::numeric_limits<std::uint64_t>::max());
    if (minimum > kMaxDataSize)
        throw tooLarge("at least " + byteSizeText(minimum));

    // Box columns left .. pictureEnd - 1 of the rows the picture reaches come from the picture,
    // the rest of the box reads index 0.
    const std::int32_t pictureEnd = std::clamp(canvas.pictureColumns(), bounds.left, bounds.right);
    const auto fromPicture = static_cast<std::size_t>(pictureEnd - bounds.left);
    const std::size_t zeroRunBytes = 2 * ((boxWidth - fromPicture) / kRowRunMax + 1);

    Bytes record(kFrameHeaderSize + tableSize);
    record.reserve(record.size() + static_cast<std::size_t>(storedRows) * (fromPicture + 8 + zeroRunBytes));

    std::size_t tableAt = kFrameHeaderSize;
    for (std::int32_t y = bounds.top; y < bounds.bottom; ++y) {
        const std::size_t rowOffset = record.size() - kFrameHeaderSize;
        detail::storeU32(record, tableAt, static_cast<std::uint32_t>(rowOffset));
        tableAt += 4;
        std::span<const std::uint8_t> pixels;
        if (y < canvas.pictureRows() && fromPicture > 0)
            pixels = {canvas.pictureRow(y) + bounds.left, fromPicture};
        appendRow(record, pixels, boxWidth - pixels.size());
        if (record.size() - kFrameHeaderSize > kMaxDataSize)
            throw tooLarge("more than " + byteSizeText(kMaxDataSize));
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

Bytes encodeRowSegmentFrame(const Bitmap& bitmap, const RowSegmentParams& params)
{
    return encodeRowSegmentFrame(CanvasView(bitmap), params);
}

} // namespace spritel
