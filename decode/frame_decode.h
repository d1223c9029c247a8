#pragma once

#include "core/bitmap.h"
#include "core/error.h"
#include "encode/frame_record.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace spritel {

struct DecodedFrame {
    FrameHeader header;
    Bitmap box; // header.width x header.height pixels of the stored box (palette left zero)
    std::size_t recordSize = 0; // header plus the payload bytes the decoder consumed
};

// Decodes one frame record that starts at `record[0]`; `baseOffset` is added to the offsets in
// DecodeError messages (the record's position in its file).
DecodedFrame decodeFrameRecord(std::span<const std::uint8_t> record, std::size_t baseOffset = 0);

} // namespace spritel
