#include "encode/block_segment_format.h"

#include "core/error.h"
#include "encode/opaque_bounds.h"
#include "encode/record_bytes.h"
#include "encode/segment_codes.h"

#include <algorithm>
#include <vector>

namespace spritel {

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

} // namespace

Bytes encodeBlockSegmentFrame(const Bitmap& bitmap, const ManualOffsets& offsets, const std::string& frameName)
{
    const OpaqueBounds bounds = findOpaqueBounds(bitmap, 0);
    // Rows from the first opaque one to the one below the last, never past the picture.
    const std::int32_t top = std::max(bounds.top, 0);
    const std::int32_t bottom = std::min(bounds.bottom, bitmap.height);
    const std::int32_t storedRows = std::max(bottom - top, 0);

    const auto width = static_cast<std::size_t>(std::max(bitmap.width, 0));
    const std::size_t blocksPerRow = (width + kBlockPixels - 1) / kBlockPixels;
    const std::size_t blockCount = blocksPerRow * static_cast<std::size_t>(storedRows);
    const std::size_t tableSize = 2 * (blockCount + 1);

    // Each row's pixels sit in a zero-filled buffer whole blocks wide: columns at and past the
    // width read index 0.
    std::vector<std::uint8_t> row(blocksPerRow * kBlockPixels, 0);
    Bytes record(kFrameHeaderSize + tableSize);
    record.reserve(record.size() + blockCount * 8);

    // Entry 0 is where the first block starts (the table's own size), entry k where block k
    // ends; the 16-bit cut is harmless because a larger total is refused below.
    std::size_t tableAt = kFrameHeaderSize;
    detail::storeU16(record, tableAt, static_cast<std::uint16_t>(tableSize));
    for (std::int32_t y = top; y < bottom; ++y) {
        std::copy_n(bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width), width, row.begin());
        for (std::size_t block = 0; block < blocksPerRow; ++block) {
            appendBlock(record, row.data() + block * kBlockPixels);
            tableAt += 2;
            detail::storeU16(record, tableAt, static_cast<std::uint16_t>(record.size() - kFrameHeaderSize));
        }
    }

    const std::size_t dataSize = record.size() - kFrameHeaderSize;
    if (dataSize > kMaxDataSize)
        throw Error(frameName + ": the block table and block data take " + std::to_string(dataSize)
            + " bytes; format 3 allows at most 65535");

    FrameHeader header;
    header.dataSize = static_cast<std::uint32_t>(dataSize);
    header.format = 3;
    header.fullWidth = header.width = static_cast<std::uint32_t>(width);
    header.fullHeight = static_cast<std::uint32_t>(std::max(bitmap.height, 0));
    header.height = static_cast<std::uint32_t>(storedRows);
    header.leftMargin = detail::marginOf(0, offsets.x);
    header.topMargin = detail::marginOf(top, offsets.y);
    detail::storeFrameHeader(record, header);
    return record;
}

} // namespace spritel
