#pragma once

#include "core/bitmap.h"
#include "compile/build_plan.h"
#include "core/bytes.h"

#include <string>

namespace spritel {

struct FrameJob {
    FrameFormat format = FrameFormat::RowSegment;
    bool shadow = false;
    bool border = false;              // border on and the entry checked
    std::optional<CanvasSize> canvas;
    ManualOffsets offsets;
    std::uint16_t fullWidth = 0;      // the first frame's size, low 16 bits (format 1)
    std::uint16_t fullHeight = 0;
    std::string label;                // "frame N (entry)", for messages
};

// One frame from source pixels to record bytes: shadow and border painted into the picture, then
// the picture on its canvas measured and encoded.
Bytes encodeFrame(Bitmap& bitmap, const FrameJob& job);

} // namespace spritel
