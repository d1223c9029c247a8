/*
 * Converts between FrameHeader and the 32 little-endian bytes in front of a frame's payload.
 * makeFrameRecord joins a header to a finished payload, while encoders that build a record in
 * place store the header last, once the data size is known. The writer and the parser each list
 * the same eight offsets, so a change to one needs the same change in the other.
 */
#include "encode/frame_record.h"

#include "core/error.h"
#include "encode/record_bytes.h"

#include <string>

namespace spritel {

namespace detail {

void storeFrameHeader(std::span<std::uint8_t> out, const FrameHeader& header)
{
    storeU32(out, 0, header.dataSize);
    storeU32(out, 4, header.format);
    storeU32(out, 8, header.fullWidth);
    storeU32(out, 12, header.fullHeight);
    storeU32(out, 16, header.width);
    storeU32(out, 20, header.height);
    // The cast keeps the two's-complement bits: a margin of -3 is stored as FD FF FF FF.
    storeU32(out, 24, static_cast<std::uint32_t>(header.leftMargin));
    storeU32(out, 28, static_cast<std::uint32_t>(header.topMargin));
}

} // namespace detail

// header.dataSize is written as given, not taken from payload.size(), so the caller must make the
// two agree.
Bytes makeFrameRecord(const FrameHeader& header, std::span<const std::uint8_t> payload)
{
    Bytes record(kFrameHeaderSize);
    detail::storeFrameHeader(record, header);
    appendBytes(record, payload);
    return record;
}

FrameHeader parseFrameHeader(std::span<const std::uint8_t> record)
{
    // Only the length is checked; field values such as format are returned as read.
    if (record.size() < kFrameHeaderSize)
        throw DecodeError("frame record is cut short: " + std::to_string(record.size())
                + " bytes, the frame header needs 32", record.size());
    FrameHeader header;
    header.dataSize = readU32(record, 0);
    header.format = readU32(record, 4);
    header.fullWidth = readU32(record, 8);
    header.fullHeight = readU32(record, 12);
    header.width = readU32(record, 16);
    header.height = readU32(record, 20);
    header.leftMargin = readI32(record, 24);
    header.topMargin = readI32(record, 28);
    return header;
}

} // namespace spritel
