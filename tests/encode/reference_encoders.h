#pragma once

// The bounds search and the run-length encoders as they were before the word-wise scans; tests
// only, to check the fast ones against.

#include "core/bitmap.h"
#include "core/bytes.h"
#include "encode/block_segment_format.h"
#include "encode/canvas_view.h"
#include "encode/opaque_bounds.h"
#include "encode/row_segment_format.h"

#include <cstdint>
#include <string>

namespace spritel::reference {

OpaqueBounds findOpaqueBounds(const CanvasView& canvas, std::uint8_t transparent = 0);
OpaqueBounds findOpaqueBounds(const Bitmap& bitmap, std::uint8_t transparent = 0);
Bytes encodeRowSegmentFrame(const CanvasView& canvas, const RowSegmentParams& params);
Bytes encodeRowSegmentFrame(const Bitmap& bitmap, const RowSegmentParams& params);
Bytes encodeBlockSegmentFrame(const CanvasView& canvas, const ManualOffsets& offsets, const std::string& frameName);
Bytes encodeBlockSegmentFrame(const Bitmap& bitmap, const ManualOffsets& offsets, const std::string& frameName);

} // namespace spritel::reference
