// The implementation before the word-wise scans, unchanged but for its namespace: the fast one
// must match it bit for bit (see the randomised sameness tests).
#include "tests/encode/reference_encoders.h"

#include "core/error.h"
#include "encode/record_bytes.h"
#include "encode/segment_codes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace spritel::reference {

namespace {

using namespace segment;

// Offsets and the data size of this format are 16-bit.
constexpr std::size_t kMaxDataSize = 65535;

std::uint8_t kindOf(std::uint8_t index) { return std::min(index, kBlockLiteralKind); }

// One block of 32 pixels: its maximal runs of one index 0..6 and maximal stretches of indices
// 7 or more, in order, which is what the kind-by-kind passes of the format produce.
void appendBlock(Bytes& out, const std::uint8_t* pixels)
{
    int x = 0;
    while (x < kBlockPixels) {
        const std::uint8_t kind = kindOf(pixels[x]);
        int end = x + 1;
        if (kind < kBlockLiteralKind) {
            while (end < kBlockPixels && pixels[end] == pixels[x])
                ++end;
            out.push_back(blockCode(kind, end - x));
        } else {
            while (end < kBlockPixels && pixels[end] >= kBlockLiteralKind)
                ++end;
            out.push_back(blockCode(kind, end - x));
            out.insert(out.end(), pixels + x, pixels + end);
        }
        x = end;
    }
}

Error tooLarge(const std::string& frameName, const std::string& amount)
{
    return Error(frameName + ": the block table and block data take " + amount + " bytes; format 3 allows at most 65535");
}

} // namespace

Bytes encodeBlockSegmentFrame(const CanvasView& canvas, const ManualOffsets& offsets, const std::string& frameName)
{
    const OpaqueBounds bounds = reference::findOpaqueBounds(canvas, 0);
    // Rows from the first opaque one to the one below the last, never past the canvas.
    const std::int32_t top = std::max(bounds.top, 0);
    const std::int32_t bottom = std::min(bounds.bottom, canvas.height());
    const std::int32_t storedRows = std::max(bottom - top, 0);

    const auto width = static_cast<std::size_t>(canvas.width());
    const std::size_t blocksPerRow = (width + kBlockPixels - 1) / kBlockPixels;
    const std::size_t blockCount = blocksPerRow * static_cast<std::size_t>(storedRows);
    const std::size_t tableSize = 2 * (blockCount + 1);

    // Every block takes at least its one code byte: a canvas too wide for the 16-bit offsets is
    // known before any row is stored.
    if (const std::size_t minimum = tableSize + blockCount; minimum > kMaxDataSize)
        throw tooLarge(frameName, "at least " + std::to_string(minimum));

    // The blocks that take columns of the picture are encoded from a zero-filled buffer whole
    // blocks wide; every other block of the canvas is 32 pixels of index 0.
    const auto pictureColumns = static_cast<std::size_t>(canvas.pictureColumns());
    const std::size_t pictureBlocks = (pictureColumns + kBlockPixels - 1) / kBlockPixels;
    std::vector<std::uint8_t> row(pictureBlocks * kBlockPixels, 0);
    static constexpr std::uint8_t kZeroBlock = blockCode(0, kBlockPixels);

    Bytes record(kFrameHeaderSize + tableSize);
    record.reserve(record.size() + blockCount * 8);

    // Entry 0 is where the first block starts (the table's own size), entry k where block k
    // ends; the 16-bit cut is harmless because a larger total is refused below.
    std::size_t tableAt = kFrameHeaderSize;
    detail::storeU16(record, tableAt, static_cast<std::uint16_t>(tableSize));
    for (std::int32_t y = top; y < bottom; ++y) {
        const bool inPicture = y < canvas.pictureRows();
        if (inPicture)
            std::copy_n(canvas.pictureRow(y), pictureColumns, row.begin());
        for (std::size_t block = 0; block < blocksPerRow; ++block) {
            if (inPicture && block < pictureBlocks)
                appendBlock(record, row.data() + block * kBlockPixels);
            else
                record.push_back(kZeroBlock);
            tableAt += 2;
            detail::storeU16(record, tableAt, static_cast<std::uint16_t>(record.size() - kFrameHeaderSize));
        }
    }

    const std::size_t dataSize = record.size() - kFrameHeaderSize;
    if (dataSize > kMaxDataSize)
        throw tooLarge(frameName, std::to_string(dataSize));

    FrameHeader header;
    header.dataSize = static_cast<std::uint32_t>(dataSize);
    header.format = 3;
    header.fullWidth = header.width = static_cast<std::uint32_t>(width);
    header.fullHeight = static_cast<std::uint32_t>(canvas.height());
    header.height = static_cast<std::uint32_t>(storedRows);
    header.leftMargin = detail::marginOf(0, offsets.x);
    header.topMargin = detail::marginOf(top, offsets.y);
    detail::storeFrameHeader(record, header);
    return record;
}

Bytes encodeBlockSegmentFrame(const Bitmap& bitmap, const ManualOffsets& offsets, const std::string& frameName)
{
    return reference::encodeBlockSegmentFrame(CanvasView(bitmap), offsets, frameName);
}

} // namespace spritel::reference
