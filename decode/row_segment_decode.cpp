#include "decode/payload_decoding.h"
#include "encode/segment_codes.h"

#include <algorithm>

namespace spritel::detail {

namespace {

using namespace segment;

// Decodes the stored rows one after another; each must start where the previous one ended,
// as its table entry says, and give exactly the box width.
class RowDecoder {
public:
    RowDecoder(const FrameHeader& header, const RecordView& record)
        : record_(record), width_(header.width), rows_(header.height), end_(record.bytes.size())
    {
        box_.width = static_cast<std::int32_t>(header.width);
        box_.height = static_cast<std::int32_t>(header.height);
    }

    Bitmap decode()
    {
        const std::size_t dataSize = end_ - kFrameHeaderSize;
        const std::size_t tableSize = 4 * rows_;
        if (tableSize > dataSize)
            record_.fail("row table of " + std::to_string(rows_) + " rows needs " + std::to_string(tableSize)
                    + " bytes, more than the data size " + std::to_string(dataSize),
                end_);

        // Every pixel comes from payload bytes, so this never reserves more than the data backs.
        box_.pixels.reserve(std::min(width_ * rows_, dataSize / 2 * kRowRunMax));
        pos_ = kFrameHeaderSize + tableSize;
        for (row_ = 0; row_ < rows_; ++row_) {
            checkTableEntry();
            decodeRow();
        }
        if (pos_ != end_)
            record_.fail("the row data goes on for " + std::to_string(end_ - pos_) + " bytes after the last row", pos_);
        return std::move(box_);
    }

private:
    void checkTableEntry() const
    {
        const std::size_t entryAt = kFrameHeaderSize + 4 * row_;
        const std::uint32_t entry = readU32(record_.bytes, entryAt);
        const std::size_t expected = pos_ - kFrameHeaderSize;
        if (entry == expected)
            return;
        const std::string what = "row table entry " + std::to_string(row_) + " is " + std::to_string(entry);
        if (entry > end_ - kFrameHeaderSize)
            record_.fail(what + ", past the end of the data", entryAt);
        record_.fail(what + ", but " + (row_ == 0 ? std::string("the table") : "row " + std::to_string(row_ - 1))
                + " ends at " + std::to_string(expected),
            entryAt);
    }

    void decodeRow()
    {
        std::size_t done = 0;
        while (done < width_) {
            if (pos_ + 2 > end_)
                failRow("is cut short by the end of the data after " + std::to_string(done) + " of "
                        + std::to_string(width_) + " pixels",
                    end_);
            const std::uint8_t code = record_.bytes[pos_];
            const std::size_t length = std::size_t{record_.bytes[pos_ + 1]} + 1;
            if (code >= kRowRunIndexLimit && code != kRowLiteralCode)
                failRow("segment code " + std::to_string(code) + " is neither a run (0 to 7) nor a literal (255)", pos_);
            if (code != kRowLiteralCode && length > kRowRunMax)
                failRow("run of " + std::to_string(length) + " pixels is longer than 254", pos_ + 1);
            if (done + length > width_)
                failRow("segment of " + std::to_string(length) + " pixels overruns the row's " + std::to_string(width_)
                        + " pixels after " + std::to_string(done),
                    pos_);
            if (code == kRowLiteralCode)
                takeLiteral(length);
            else
                takeRun(code, length);
            done += length;
        }
    }

    void takeRun(std::uint8_t index, std::size_t length)
    {
        box_.pixels.insert(box_.pixels.end(), length, index);
        pos_ += 2;
    }

    void takeLiteral(std::size_t length)
    {
        const std::size_t first = pos_ + 2;
        if (first + length > end_)
            failRow("literal of " + std::to_string(length) + " pixels is cut short by the end of the data", end_);
        const auto bytes = record_.bytes.subspan(first, length);
        const auto low = std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t i) { return i < kRowRunIndexLimit; });
        if (low != bytes.end())
            failRow("literal holds index " + std::to_string(*low) + ", which only runs may carry",
                first + static_cast<std::size_t>(low - bytes.begin()));
        box_.pixels.insert(box_.pixels.end(), bytes.begin(), bytes.end());
        pos_ = first + length;
    }

    [[noreturn]] void failRow(const std::string& what, std::size_t at) const
    {
        record_.fail("row " + std::to_string(row_) + ": " + what, at);
    }

    const RecordView& record_;
    std::size_t width_;
    std::size_t rows_;
    std::size_t end_;
    std::size_t row_ = 0;
    std::size_t pos_ = 0;
    Bitmap box_;
};

} // namespace

Bitmap decodeRowSegmentBox(const FrameHeader& header, const RecordView& record)
{
    return RowDecoder(header, record).decode();
}

} // namespace spritel::detail
