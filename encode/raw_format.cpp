#include "encode/raw_format.h"

#include "core/error.h"
#include "encode/frame_record.h"

#include <string>

namespace spritel {

namespace {
constexpr std::int32_t kRawSide = 32;
constexpr std::uint32_t kRawDataSize = kRawSide * kRawSide;
} // namespace

Bytes encodeRawFrame(const Bitmap& bitmap, const std::string& frameName)
{
    if (bitmap.width != kRawSide || bitmap.height != kRawSide)
        throw Error(frameName + ": raw frames must be 32 x 32, not " + std::to_string(bitmap.width) + " x "
            + std::to_string(bitmap.height));

    FrameHeader header;
    header.dataSize = kRawDataSize;
    header.format = 0;
    header.fullWidth = header.width = kRawSide;
    header.fullHeight = header.height = kRawSide;
    // The pixels are kept top row first, which is exactly the payload's order.
    return makeFrameRecord(header, bitmap.pixels);
}

} // namespace spritel
