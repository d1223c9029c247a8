/*
 * Decodes one frame record, or only checks it, along a single path shared by both entry points.
 * The header is parsed and checked first, then the view is cut to the size the header declares,
 * and the format picks the payload decoder. The later steps rely on the earlier ones, so their
 * order matters. A fault at any step throws and no partial frame comes back.
 */
#include "decode/frame_decode.h"

#include "core/limits.h"
#include "decode/payload_decoding.h"

#include <algorithm>
#include <limits>

namespace spritel {

namespace {

constexpr std::uint32_t kRawSide = 32;
// Bitmap sides are signed 32-bit, so a larger header value would not survive the conversion.
constexpr auto kMaxSide = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());

// Header checks that need no payload: the format, box sizes a bitmap can hold, and the sizes
// a format fixes.
void checkHeader(const FrameHeader& header, const detail::RecordView& record)
{
    // The last argument of each fail is the faulty field's position in the header (data size 0,
    // format 4, width 16, height 20).
    if (header.format != 0 && header.format != 1 && header.format != 3)
        record.fail("unknown frame format " + std::to_string(header.format) + " (0, 1 or 3 expected)", 4);
    if (header.width > kMaxSide)
        record.fail("frame width " + std::to_string(header.width) + " is too large", 16);
    if (header.height > kMaxSide)
        record.fail("frame height " + std::to_string(header.height) + " is too large", 20);

    if (header.format == 0) {
        // One byte a pixel: 32 x 32 = 1024.
        if (header.dataSize != kRawSide * kRawSide)
            record.fail("raw frame has data size " + std::to_string(header.dataSize) + ", not 1024", 0);
        if (header.width != kRawSide)
            record.fail("raw frame is " + std::to_string(header.width) + " pixels wide, not 32", 16);
        if (header.height != kRawSide)
            record.fail("raw frame is " + std::to_string(header.height) + " pixels high, not 32", 20);
    }
    // Rows that share data let a small record stand for a large box: the box is held to what a
    // picture may take before anything is allocated for it.
    if (header.format != 0 && std::uint64_t{header.width} * header.height > kMaxPicturePixels)
        record.fail("frame box " + std::to_string(header.width) + " x " + std::to_string(header.height)
                + " is more than the " + std::to_string(kMaxPicturePixels) + " pixels a picture may hold", 16);
}

Bitmap decodeRawBox(const detail::RecordView& record)
{
    Bitmap box(kRawSide, kRawSide);
    // Copies up to the end of the view, so it fits the box only because decode has cut the view to
    // the header plus 1024 bytes.
    std::copy(record.bytes.begin() + kFrameHeaderSize, record.bytes.end(), box.pixels.begin());
    return box;
}

} // namespace

namespace {

DecodedFrame decode(std::span<const std::uint8_t> record, std::size_t baseOffset, bool withPixels)
{
    detail::RecordView view{record, baseOffset};
    if (record.size() < kFrameHeaderSize)
        view.fail("frame record is cut short: " + std::to_string(record.size()) + " bytes, the frame header needs 32",
            record.size());

    DecodedFrame frame;
    frame.header = parseFrameHeader(record);
    checkHeader(frame.header, view);

    // Header plus payload: a data size of 1024 makes a record of 1056 bytes.
    const std::size_t recordSize = kFrameHeaderSize + std::size_t{frame.header.dataSize};
    if (record.size() < recordSize)
        view.fail("frame record is cut short: data size " + std::to_string(frame.header.dataSize) + " needs "
                + std::to_string(recordSize) + " bytes, only " + std::to_string(record.size()) + " are there",
            record.size());
    // Bytes after the declared size, such as the next record in a file, are dropped here so that
    // no decoder reads them as payload.
    view.bytes = record.first(recordSize);

    switch (frame.header.format) {
    case 0:
        // Without pixels there is nothing left to do, as checkHeader has already fixed the raw
        // sizes.
        if (withPixels)
            frame.box = decodeRawBox(view);
        break;
    case 1: frame.box = detail::decodeRowSegmentBox(frame.header, view, frame.notes, withPixels); break;
    // Only format 3 gets here; checkHeader has thrown for any other.
    default: frame.box = detail::decodeBlockSegmentBox(frame.header, view, frame.notes, withPixels); break;
    }
    frame.recordSize = recordSize;
    return frame;
}

} // namespace

DecodedFrame decodeFrameRecord(std::span<const std::uint8_t> record, std::size_t baseOffset)
{
    return decode(record, baseOffset, true);
}

DecodedFrame checkFrameRecord(std::span<const std::uint8_t> record, std::size_t baseOffset)
{
    return decode(record, baseOffset, false);
}

} // namespace spritel
