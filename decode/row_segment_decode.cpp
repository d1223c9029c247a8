#include "decode/payload_decoding.h"
#include "encode/segment_codes.h"

#include <algorithm>
#include <cstring>

namespace spritel::detail {

namespace {

using namespace segment;

// Decodes each stored row from its own table entry until the box width is filled, wherever its
// data stand and whether other rows share them. Rows are walked once to check them and find
// what they do otherwise than ours, and only then is the box allocated and filled: a small
// record whose rows share data may stand for a large box.
class RowDecoder {
public:
    RowDecoder(const FrameHeader& header, const RecordView& record, RecordNotes& notes)
        : record_(record), notes_(notes), width_(header.width), rows_(header.height), end_(record.bytes.size())
    {
    }

    Bitmap decode(bool withPixels)
    {
        const std::size_t dataSize = end_ - kFrameHeaderSize;
        const std::size_t tableSize = 4 * rows_;
        if (tableSize > dataSize)
            record_.fail("row table of " + std::to_string(rows_) + " rows needs " + std::to_string(tableSize)
                    + " bytes, more than the data size " + std::to_string(dataSize),
                end_);
        tableEnd_ = kFrameHeaderSize + tableSize;

        // The table is backed by 4 bytes a row, so this stays within the record's size.
        std::vector<PartSpan> spans;
        spans.reserve(rows_);
        for (row_ = 0; row_ < rows_; ++row_) {
            const std::size_t start = rowStart();
            spans.push_back({start, walkRow<false>(start, nullptr)});
        }
        notePartLayout(spans, tableEnd_, end_, notes_);
        if (!withPixels)
            return {};

        Bitmap box(static_cast<std::int32_t>(width_), static_cast<std::int32_t>(rows_));
        for (row_ = 0; row_ < rows_; ++row_)
            walkRow<true>(spans[row_].start, box.pixels.data() + row_ * width_);
        return box;
    }

private:
    // Where row_'s data start, from its table entry; an entry outside the row data is a fault.
    std::size_t rowStart() const
    {
        const std::size_t entryAt = kFrameHeaderSize + 4 * row_;
        return partStart(record_, readU32(record_.bytes, entryAt), entryAt, tableEnd_, end_,
                         "row table entry " + std::to_string(row_));
    }

    // Walks row_'s segments from `pos` until the width is filled and returns where they end;
    // with Fill, writes the pixels to `out`, else checks the segments and takes notes.
    template <bool Fill>
    std::size_t walkRow(std::size_t pos, std::uint8_t* out)
    {
        std::size_t done = 0;
        int previousCode = -1;       // the previous segment's code, -1 at the row's start
        std::size_t previousLength = 0;
        while (done < width_) {
            if (pos + 2 > end_)
                failRow("is cut short by the end of the data after " + std::to_string(done) + " of "
                        + std::to_string(width_) + " pixels",
                    end_);
            const std::uint8_t code = record_.bytes[pos];
            const std::size_t length = std::size_t{record_.bytes[pos + 1]} + 1; // 1 to 256, all taken
            const bool literal = code == kRowLiteralCode;
            if (!Fill) {
                if (code >= kRowRunIndexLimit && !literal)
                    failRow("segment code " + std::to_string(code) + " is neither a run (0 to 7) nor a literal (255)", pos);
                if (done + length > width_)
                    failRow("segment of " + std::to_string(length) + " pixels overruns the row's "
                            + std::to_string(width_) + " pixels after " + std::to_string(done),
                        pos);
                if (literal && pos + 2 + length > end_)
                    failRow("literal of " + std::to_string(length) + " pixels is cut short by the end of the data",
                        end_);
                noteSegment(code, length, pos, previousCode, previousLength);
            }
            if (literal) {
                if (Fill)
                    std::memcpy(out + done, record_.bytes.data() + pos + 2, length);
                pos += 2 + length;
            } else {
                if (Fill)
                    std::memset(out + done, code, length);
                pos += 2;
            }
            previousCode = code;
            previousLength = length;
            done += length;
        }
        return pos;
    }

    // What this segment does otherwise than ours: ours runs indices 0..7 up to 254 pixels and
    // carries the rest in literals of up to 255, and joins what one segment can hold.
    void noteSegment(std::uint8_t code, std::size_t length, std::size_t pos, int previousCode,
                     std::size_t previousLength)
    {
        if (code == kRowLiteralCode) {
            const auto bytes = record_.bytes.subspan(pos + 2, length);
            if (std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t i) { return i < kRowRunIndexLimit; }))
                notes_.add(RecordNote::LowIndexLiteral);
            if (length > static_cast<std::size_t>(kRowLiteralMax))
                notes_.add(RecordNote::LongLiteral);
            if (previousCode == code && previousLength < static_cast<std::size_t>(kRowLiteralMax))
                notes_.add(RecordNote::SplitSegments);
        } else {
            if (length > static_cast<std::size_t>(kRowRunMax))
                notes_.add(RecordNote::LongRun);
            if (previousCode == code && previousLength < static_cast<std::size_t>(kRowRunMax))
                notes_.add(RecordNote::SplitSegments);
        }
    }

    [[noreturn]] void failRow(const std::string& what, std::size_t at) const
    {
        record_.fail("row " + std::to_string(row_) + ": " + what, at);
    }

    const RecordView& record_;
    RecordNotes& notes_;
    std::size_t width_;
    std::size_t rows_;
    std::size_t end_;
    std::size_t tableEnd_ = 0;
    std::size_t row_ = 0;
};

} // namespace

Bitmap decodeRowSegmentBox(const FrameHeader& header, const RecordView& record, RecordNotes& notes, bool withPixels)
{
    return RowDecoder(header, record, notes).decode(withPixels);
}

} // namespace spritel::detail
