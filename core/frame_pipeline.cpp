/*
 * Turns one frame's bitmap into its stored bytes, with the job's format choosing the encoder and
 * the steps before it. Those steps work on this function's own copy of the bitmap.
 */
#include "core/frame_pipeline.h"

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
        return ConverFileBMPtoPCX0(bitmap, job.label);
    case FrameFormat::RowSegment:
        if (job.shadow || job.border)
            showdowCreture(bitmap, job.shadow, job.border);
        // Comes after the shadow, so the picture that is resized already has it.
        if (job.canvas)
            SizePicture(bitmap, job.canvas->width, job.canvas->height);
        return ConverFileBMPtoPCX1(bitmap, RowSegmentParams{job.fullWidth, job.fullHeight, job.offsets});
    case FrameFormat::BlockSegment:
        if (job.shadow)
            showdowObjects(bitmap);
        if (job.canvas)
            SizePicture(bitmap, job.canvas->width, job.canvas->height);
        return ConverFileBMPtoPCX3(bitmap, job.offsets, job.label);
    }
    // A format value that matches no case gives empty bytes, not an error.
    return {};
}

} // namespace spritel
