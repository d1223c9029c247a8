#pragma once

#include "core/bitmap.h"
#include "core/bytes.h"
#include "encode/canvas_view.h"
#include "encode/frame_record.h"

#include <cstdint>

namespace spritel {

struct RowSegmentParams {
    std::uint16_t fullWidth = 0;  // the first frame entry's width, low 16 bits
    std::uint16_t fullHeight = 0; // the first frame entry's height, low 16 bits
    ManualOffsets offsets;
};

// Format 1: the opaque box, one table entry per stored row, runs of indices 0..7 and literal
// stretches of indices 8..255. The box is measured and stored on the canvas; a record whose data
// would pass the 32-bit data size is an Error.
Bytes encodeRowSegmentFrame(const CanvasView& canvas, const RowSegmentParams& params);

// The picture on a canvas of its own size.
Bytes encodeRowSegmentFrame(const Bitmap& bitmap, const RowSegmentParams& params);

} // namespace spritel
