#include "decode/payload_decoding.h"
#include "encode/segment_codes.h"

#include <algorithm>
#include <array>

namespace spritel::detail {

namespace {

using namespace segment;

// Decodes the blocks in table order; each must start where the previous one ended, as its
// table entry says, and give exactly 32 pixels. Columns at and past the box width are dropped.
class BlockDecoder {
public:
    BlockDecoder(const FrameHeader& header, const RecordView& record)
        : record_(record)
        , width_(header.width)
        , rows_(header.height)
        , blocksPerRow_((width_ + kBlockPixels - 1) / kBlockPixels)
        , blockCount_(blocksPerRow_ * rows_)
        , end_(record.bytes.size())
    {
    }

    Bitmap decode()
    {
        const std::size_t dataSize = end_ - kFrameHeaderSize;
        const std::size_t tableSize = 2 * (blockCount_ + 1);
        if (tableSize > dataSize)
            record_.fail("block table of " + std::to_string(blockCount_ + 1) + " entries needs "
                    + std::to_string(tableSize) + " bytes, more than the data size " + std::to_string(dataSize),
                end_);

        // The table check bounds the blocks, so the box is at most 32 pixels per data byte.
        Bitmap box(static_cast<std::int32_t>(width_), static_cast<std::int32_t>(rows_));
        pos_ = kFrameHeaderSize + tableSize;
        checkTableEntry(0);
        for (block_ = 0; block_ < blockCount_; ++block_) {
            decodeBlock();
            placeBlock(box);
            checkTableEntry(block_ + 1);
        }
        if (pos_ != end_)
            record_.fail("the block data goes on for " + std::to_string(end_ - pos_) + " bytes after the last block", pos_);
        return box;
    }

private:
    // Entry k must be where the previous block (or the table) ended.
    void checkTableEntry(std::size_t k) const
    {
        const std::size_t entryAt = kFrameHeaderSize + 2 * k;
        const std::uint16_t entry = readU16(record_.bytes, entryAt);
        const std::size_t expected = pos_ - kFrameHeaderSize;
        if (entry != expected)
            record_.fail("block table entry " + std::to_string(k) + " is " + std::to_string(entry) + ", but "
                    + (k == 0 ? std::string("the table") : "block " + std::to_string(k - 1)) + " ends at "
                    + std::to_string(expected),
                entryAt);
    }

    void decodeBlock()
    {
        int done = 0;
        while (done < kBlockPixels) {
            if (pos_ >= end_)
                failBlock("is cut short by the end of the data after " + std::to_string(done) + " of 32 pixels", end_);
            const std::uint8_t code = record_.bytes[pos_];
            const auto kind = static_cast<std::uint8_t>(code >> kBlockLengthBits);
            const int length = (code & kBlockLengthMask) + 1;
            if (done + length > kBlockPixels)
                failBlock("segment of " + std::to_string(length) + " pixels overruns the block after "
                        + std::to_string(done),
                    pos_);
            if (kind == kBlockLiteralKind) {
                takeLiteral(done, length);
            } else {
                std::fill_n(pixels_.begin() + done, length, kind);
                ++pos_;
            }
            done += length;
        }
    }

    void takeLiteral(int done, int length)
    {
        const std::size_t first = pos_ + 1;
        const auto count = static_cast<std::size_t>(length);
        if (first + count > end_)
            failBlock("literal of " + std::to_string(length) + " pixels is cut short by the end of the data", end_);
        const auto bytes = record_.bytes.subspan(first, count);
        const auto low = std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t i) { return i < kBlockLiteralKind; });
        if (low != bytes.end())
            failBlock("literal holds index " + std::to_string(*low) + ", which only runs may carry",
                first + static_cast<std::size_t>(low - bytes.begin()));
        std::copy(bytes.begin(), bytes.end(), pixels_.begin() + done);
        pos_ = first + count;
    }

    void placeBlock(Bitmap& box) const
    {
        const std::size_t row = block_ / blocksPerRow_;
        const std::size_t column = block_ % blocksPerRow_ * kBlockPixels;
        const std::size_t kept = std::min<std::size_t>(kBlockPixels, width_ - column);
        std::copy_n(pixels_.begin(), kept, box.pixels.begin() + static_cast<std::ptrdiff_t>(row * width_ + column));
    }

    [[noreturn]] void failBlock(const std::string& what, std::size_t at) const
    {
        record_.fail("block " + std::to_string(block_) + " (row " + std::to_string(block_ / blocksPerRow_) + "): " + what,
            at);
    }

    const RecordView& record_;
    std::size_t width_;
    std::size_t rows_;
    std::size_t blocksPerRow_;
    std::size_t blockCount_;
    std::size_t end_;
    std::size_t block_ = 0;
    std::size_t pos_ = 0;
    std::array<std::uint8_t, kBlockPixels> pixels_{};
};

} // namespace

Bitmap decodeBlockSegmentBox(const FrameHeader& header, const RecordView& record)
{
    return BlockDecoder(header, record).decode();
}

} // namespace spritel::detail
