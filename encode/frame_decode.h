#pragma once

#include "core/bitmap.h"
#include "encode/frame_record.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace spritel {

// A fault in an encoded frame or DEF file, with the byte offset where it was found.
class DecodeError : public std::runtime_error {
public:
    DecodeError(const std::string& what, std::size_t offset)
        : std::runtime_error(what), offset_(offset) {}
    std::size_t offset() const { return offset_; }
private:
    std::size_t offset_;
};

struct DecodedFrame {
    FrameHeader header;
    Bitmap box; // header.width x header.height pixels of the stored box (palette left zero)
    std::size_t recordSize = 0; // header plus the payload bytes the decoder consumed
};

// Decodes one frame record that starts at `record[0]`; `baseOffset` is added to the offsets in
// DecodeError messages (the record's position in its file).
DecodedFrame decodeFrameRecord(std::span<const std::uint8_t> record, std::size_t baseOffset = 0);

} // namespace spritel
