#pragma once

// Internal to the frame decoder: one decoder per run-length format.

#include "core/bitmap.h"
#include "decode/frame_decode.h"
#include "encode/frame_record.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace spritel::detail {

// One record under decoding: its header and exactly `dataSize` payload bytes. Faults are
// reported at their position in the file the record came from.
struct RecordView {
    std::span<const std::uint8_t> bytes;
    std::size_t baseOffset = 0;

    [[noreturn]] void fail(const std::string& what, std::size_t positionInRecord) const
    {
        throw DecodeError(what, baseOffset + positionInRecord);
    }
};

// Each checks the whole record and takes its notes; the box's pixels only `withPixels` (else an
// empty bitmap comes back), so that a record can be checked without holding its box.
Bitmap decodeRowSegmentBox(const FrameHeader& header, const RecordView& record, RecordNotes& notes, bool withPixels);
Bitmap decodeBlockSegmentBox(const FrameHeader& header, const RecordView& record, RecordNotes& notes, bool withPixels);

// The bytes one row (or block) was decoded from, as positions in the record.
struct PartSpan {
    std::size_t start = 0;
    std::size_t end = 0;
};

// Where a part's data start, from its table entry `entry` (an offset from the end of the frame
// header, read at `entryAt`): an entry past `dataEnd` or inside the table, which ends at
// `tableEnd`, is a fault that names the entry ("row table entry 3").
std::size_t partStart(const RecordView& record, std::uint32_t entry, std::size_t entryAt, std::size_t tableEnd,
                      std::size_t dataEnd, const std::string& entryName);

// Notes on where the parts stand between `dataStart` and `dataEnd`: shared or overlapping data,
// data in another order than the table's (`spans` are in table order), bytes no part reaches.
void notePartLayout(const std::vector<PartSpan>& spans, std::size_t dataStart, std::size_t dataEnd, RecordNotes& notes);

} // namespace spritel::detail
