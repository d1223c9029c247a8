#pragma once

// Internal to the frame decoder: one decoder per run-length format.

#include "core/bitmap.h"
#include "decode/frame_decode.h"
#include "encode/frame_record.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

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

Bitmap decodeRowSegmentBox(const FrameHeader& header, const RecordView& record);
Bitmap decodeBlockSegmentBox(const FrameHeader& header, const RecordView& record);

} // namespace spritel::detail
