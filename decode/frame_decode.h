#pragma once

#include "core/bitmap.h"
#include "core/error.h"
#include "decode/record_notes.h"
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
    std::size_t recordSize = 0; // the header and the data size it declares
    RecordNotes notes;          // what the record does otherwise than our encoders
};

// Decodes one frame record that starts at `record[0]`. Every record whose meaning is plain is
// taken: rows and blocks are decoded from their own table entries wherever their data stand,
// literals may hold any index, runs take every length their codes express, and bytes the table
// does not reach are ignored; what differs from our encoders goes into `notes`. Only what cannot
// be decoded throws DecodeError (a table entry or segment outside the record, a row or block that
// ends before its width, a box past the picture limits); `baseOffset` is added to its offset
// (the record's position in its file).
DecodedFrame decodeFrameRecord(std::span<const std::uint8_t> record, std::size_t baseOffset = 0);

// decodeFrameRecord with the same checks, faults and notes, but without the box's pixels (`box`
// stays empty): for checking a record whose box may be large without holding it.
DecodedFrame checkFrameRecord(std::span<const std::uint8_t> record, std::size_t baseOffset = 0);

} // namespace spritel
