#include "compile/frame_pipeline.h"

#include "encode/block_segment_format.h"
#include "encode/raw_format.h"
#include "encode/row_segment_format.h"
#include "preprocess/canvas_resize.h"
#include "preprocess/creature_shadow.h"
#include "preprocess/object_shadow.h"

namespace spritel {

Bytes encodeFrame(Bitmap bitmap, const FrameJob& job)
{
    switch (job.format) {
    case FrameFormat::Raw:
        return encodeRawFrame(bitmap, job.label);
    case FrameFormat::RowSegment:
        if (job.shadow || job.border)
            drawCreatureShadowAndBorder(bitmap, job.shadow, job.border);
        if (job.canvas)
            resizeCanvas(bitmap, job.canvas->width, job.canvas->height);
        return encodeRowSegmentFrame(bitmap, RowSegmentParams{job.fullWidth, job.fullHeight, job.offsets});
    case FrameFormat::BlockSegment:
        if (job.shadow)
            castObjectShadow(bitmap);
        if (job.canvas)
            resizeCanvas(bitmap, job.canvas->width, job.canvas->height);
        return encodeBlockSegmentFrame(bitmap, job.offsets, job.label);
    }
    return {};
}

} // namespace spritel
