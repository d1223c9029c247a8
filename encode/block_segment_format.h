#pragma once

#include "core/bitmap.h"
#include "core/bytes.h"
#include "encode/canvas_view.h"
#include "encode/frame_record.h"

#include <string>

namespace spritel {

// Format 3: full-width rows from the first opaque row, in 32-pixel blocks of 5-bit-length
// segments with a 16-bit block table. A frame whose table and data reach 65,536 bytes is an
// Error naming `frameName`; a canvas too wide for that is refused before its rows are stored.
Bytes encodeBlockSegmentFrame(const CanvasView& canvas, const ManualOffsets& offsets, const std::string& frameName);

// The picture on a canvas of its own size.
Bytes encodeBlockSegmentFrame(const Bitmap& bitmap, const ManualOffsets& offsets, const std::string& frameName);

} // namespace spritel
