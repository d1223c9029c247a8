#include "decode/payload_decoding.h"
#include "encode/segment_codes.h"

#include <algorithm>
#include <array>

namespace spritel::detail {

namespace {

using namespace segment;

// Decodes each block from its own table entry until its 32 pixels are filled, wherever its data
// stand and whether other blocks share them. Columns at and past the box width are dropped. The
// last table entry starts no block: ours puts the data's end there, and nothing reads it.
class BlockDecoder {
public:
    BlockDecoder(const FrameHeader& header, const RecordView& record, RecordNotes& notes)
        : record_(record)
        , notes_(notes)
        , width_(header.width)
        , rows_(header.height)
        , blocksPerRow_((width_ + kBlockPixels - 1) / kBlockPixels)
        , blockCount_(blocksPerRow_ * rows_)
        , end_(record.bytes.size())
    {
    }

    Bitmap decode(bool withPixels)
    {
        const std::size_t dataSize = end_ - kFrameHeaderSize;
        const std::size_t tableSize = 2 * (blockCount_ + 1);
        if (tableSize > dataSize)
            record_.fail("block table of " + std::to_string(blockCount_ + 1) + " entries needs "
                    + std::to_string(tableSize) + " bytes, more than the data size " + std::to_string(dataSize),
                end_);
        tableEnd_ = kFrameHeaderSize + tableSize;

        // The table check bounds the blocks: the box is at most 16 pixels per data byte.
        Bitmap box;
        if (withPixels)
            box = Bitmap(static_cast<std::int32_t>(width_), static_cast<std::int32_t>(rows_));
        std::vector<PartSpan> spans;
        spans.reserve(blockCount_);
        for (block_ = 0; block_ < blockCount_; ++block_) {
            const std::size_t start = blockStart();
            spans.push_back({start, decodeBlock(start)});
            placeBlock(withPixels ? &box : nullptr);
        }
        notePartLayout(spans, tableEnd_, end_, notes_);
        if (readU16(record_.bytes, tableEnd_ - 2) != dataSize)
            notes_.add(RecordNote::LastEntry);
        return box;
    }

private:
    // Where block_'s data start, from its table entry; an entry outside the block data is a fault.
    std::size_t blockStart() const
    {
        const std::size_t entryAt = kFrameHeaderSize + 2 * block_;
        return partStart(record_, readU16(record_.bytes, entryAt), entryAt, tableEnd_, end_,
                         "block table entry " + std::to_string(block_));
    }

    // Decodes block_ from `pos` into pixels_ and returns where its segments end.
    std::size_t decodeBlock(std::size_t pos)
    {
        int done = 0;
        int previousKind = -1;
        while (done < kBlockPixels) {
            if (pos >= end_)
                failBlock("is cut short by the end of the data after " + std::to_string(done) + " of 32 pixels", end_);
            const std::uint8_t code = record_.bytes[pos];
            const auto kind = static_cast<std::uint8_t>(code >> kBlockLengthBits);
            const int length = (code & kBlockLengthMask) + 1;
            if (done + length > kBlockPixels)
                failBlock("segment of " + std::to_string(length) + " pixels overruns the block after "
                        + std::to_string(done),
                    pos);
            // Ours writes maximal runs and stretches, so never two segments of one kind in a row.
            if (kind == previousKind)
                notes_.add(RecordNote::SplitSegments);
            previousKind = kind;
            if (kind == kBlockLiteralKind) {
                pos = takeLiteral(pos, done, length);
            } else {
                std::fill_n(pixels_.begin() + done, length, kind);
                ++pos;
            }
            done += length;
        }
        return pos;
    }

    std::size_t takeLiteral(std::size_t pos, int done, int length)
    {
        const std::size_t first = pos + 1;
        const auto count = static_cast<std::size_t>(length);
        if (first + count > end_)
            failBlock("literal of " + std::to_string(length) + " pixels is cut short by the end of the data", end_);
        const auto bytes = record_.bytes.subspan(first, count);
        if (std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t i) { return i < kBlockLiteralKind; }))
            notes_.add(RecordNote::LowIndexLiteral);
        std::copy(bytes.begin(), bytes.end(), pixels_.begin() + done);
        return first + count;
    }

    void placeBlock(Bitmap* box)
    {
        const std::size_t row = block_ / blocksPerRow_;
        const std::size_t column = block_ % blocksPerRow_ * kBlockPixels;
        const std::size_t kept = std::min<std::size_t>(kBlockPixels, width_ - column);
        if (std::any_of(pixels_.begin() + static_cast<std::ptrdiff_t>(kept), pixels_.end(),
                        [](std::uint8_t i) { return i != 0; }))
            notes_.add(RecordNote::PaddingPixels);
        if (box)
            std::copy_n(pixels_.begin(), kept, box->pixels.begin() + static_cast<std::ptrdiff_t>(row * width_ + column));
    }

    [[noreturn]] void failBlock(const std::string& what, std::size_t at) const
    {
        record_.fail("block " + std::to_string(block_) + " (row " + std::to_string(block_ / blocksPerRow_) + "): " + what,
            at);
    }

    const RecordView& record_;
    RecordNotes& notes_;
    std::size_t width_;
    std::size_t rows_;
    std::size_t blocksPerRow_;
    std::size_t blockCount_;
    std::size_t end_;
    std::size_t tableEnd_ = 0;
    std::size_t block_ = 0;
    std::array<std::uint8_t, kBlockPixels> pixels_{};
};

} // namespace

Bitmap decodeBlockSegmentBox(const FrameHeader& header, const RecordView& record, RecordNotes& notes, bool withPixels)
{
    return BlockDecoder(header, record, notes).decode(withPixels);
}

} // namespace spritel::detail
