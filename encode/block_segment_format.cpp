#include "encode/block_segment_format.h"

#include "core/byte_words.h"
#include "core/error.h"
#include "encode/opaque_bounds.h"
#include "encode/record_bytes.h"
#include "encode/segment_codes.h"

#include <algorithm>
#include <string>

namespace spritel {

namespace {

using namespace segment;

// Offsets and the data size of this format are 16-bit.
constexpr std::size_t kMaxDataSize = 65535;

constexpr std::uint8_t kZeroBlock = blockCode(0, kBlockPixels);

// One block of 32 pixels: its maximal runs of one index 0..6 and maximal stretches of indices
// 7 or more, in order, which is what the kind-by-kind passes of the format produce. A block of
// index 0 alone, most of a frame, is one code.
void appendBlock(Bytes& out, const std::uint8_t* pixels)
{
    if ((words::load(pixels) | words::load(pixels + 8) | words::load(pixels + 16) | words::load(pixels + 24)) == 0) {
        out.push_back(kZeroBlock);
        return;
    }
    std::size_t x = 0;
    while (x < kBlockPixels) {
        const std::uint8_t index = pixels[x];
        const std::size_t rest = kBlockPixels - x - 1;
        if (index < kBlockLiteralKind) {
            const std::size_t length = 1 + words::countEqual(pixels + x + 1, rest, index);
            out.push_back(blockCode(index, static_cast<int>(length)));
            x += length;
        } else {
            const std::size_t length = 1 + words::countAtLeast(pixels + x + 1, rest, kBlockLiteralKind);
            out.push_back(blockCode(kBlockLiteralKind, static_cast<int>(length)));
            out.insert(out.end(), pixels + x, pixels + x + length);
            x += length;
        }
    }
}

Error tooLarge(const std::string& frameName, const std::string& amount)
{
    return Error(frameName + ": the block table and block data take " + amount + " bytes; format 3 allows at most 65535");
}

} // namespace

Bytes encodeBlockSegmentFrame(const CanvasView& canvas, const ManualOffsets& offsets, const std::string& frameName)
{
    const OpaqueBounds bounds = findOpaqueBounds(canvas, 0);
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

    // Blocks wholly inside the picture's columns are encoded where they stand; the one the
    // picture's right edge cuts, from a copy filled up with index 0; every other block of the
    // canvas is 32 pixels of index 0.
    const auto pictureColumns = static_cast<std::size_t>(canvas.pictureColumns());
    const std::size_t wholeBlocks = pictureColumns / kBlockPixels;
    const std::size_t edgeColumns = pictureColumns % kBlockPixels;
    std::uint8_t edgeBlock[kBlockPixels] = {};

    Bytes record(kFrameHeaderSize + tableSize);
    record.reserve(record.size() + blockCount * 8);

    // Entry 0 is where the first block starts (the table's own size), entry k where block k
    // ends; the 16-bit cut is harmless because a larger total is refused below.
    std::size_t tableAt = kFrameHeaderSize;
    detail::storeU16(record, tableAt, static_cast<std::uint16_t>(tableSize));
    auto endBlock = [&] {
        tableAt += 2;
        detail::storeU16(record, tableAt, static_cast<std::uint16_t>(record.size() - kFrameHeaderSize));
    };
    for (std::int32_t y = top; y < bottom; ++y) {
        std::size_t block = 0;
        if (y < canvas.pictureRows()) {
            const std::uint8_t* row = canvas.pictureRow(y);
            for (; block < wholeBlocks; ++block, endBlock())
                appendBlock(record, row + block * kBlockPixels);
            if (edgeColumns > 0) {
                std::copy_n(row + block * kBlockPixels, edgeColumns, edgeBlock);
                appendBlock(record, edgeBlock);
                endBlock();
                ++block;
            }
        }
        for (; block < blocksPerRow; ++block, endBlock())
            record.push_back(kZeroBlock);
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
    return encodeBlockSegmentFrame(CanvasView(bitmap), offsets, frameName);
}

} // namespace spritel
