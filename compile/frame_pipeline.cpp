#include "compile/frame_pipeline.h"

#include "encode/block_segment_format.h"
#include "encode/canvas_view.h"
#include "encode/raw_format.h"
#include "encode/row_segment_format.h"
#include "preprocess/creature_shadow.h"
#include "preprocess/object_shadow.h"

namespace spritel {

namespace {

// The frame on the fixed canvas, when one is set: cut or extended at the right and bottom,
// without a copy of canvas size.
CanvasView onCanvas(const Bitmap& bitmap, const FrameJob& job)
{
    return job.canvas ? CanvasView(bitmap, job.canvas->width, job.canvas->height) : CanvasView(bitmap);
}

} // namespace

Bytes encodeFrame(Bitmap& bitmap, const FrameJob& job)
{
    switch (job.format) {
    case FrameFormat::Raw:
        return encodeRawFrame(bitmap, job.label);
    case FrameFormat::RowSegment:
        if (job.shadow || job.border)
            drawCreatureShadowAndBorder(bitmap, job.shadow, job.border);
        return encodeRowSegmentFrame(onCanvas(bitmap, job), RowSegmentParams{job.fullWidth, job.fullHeight, job.offsets});
    case FrameFormat::BlockSegment:
        if (job.shadow)
            castObjectShadow(bitmap);
        return encodeBlockSegmentFrame(onCanvas(bitmap, job), job.offsets, job.label);
    }
    return {};
}

} // namespace spritel
