// The word-wise bounds search and encoders against the byte-by-byte ones they replaced, on random
// frames shaped like real ones: the records must be the same byte for byte.
#include "core/error.h"
#include "encode/block_segment_format.h"
#include "encode/opaque_bounds.h"
#include "encode/row_segment_format.h"
#include "tests/encode/reference_encoders.h"
#include "tests/support/random_frames.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace spritel {
namespace {

// The record, or the error's message: both sides must agree on either.
std::string outcome(const std::function<Bytes()>& encode)
{
    try {
        const Bytes record = encode();
        return std::string(record.begin(), record.end());
    } catch (const Error& error) {
        return std::string("error: ") + error.what();
    }
}

// Each random frame on a canvas of its own size and on a random canvas.
template <typename Check>
void forEachFrame(Check&& check)
{
    test::forEachRandomFrame([&](const Bitmap& frame, std::uint32_t seed) {
        const test::RandomCanvas canvas = test::randomCanvas(frame, seed);
        check(CanvasView(frame), seed);
        SCOPED_TRACE("on " + std::to_string(canvas.width) + " x " + std::to_string(canvas.height));
        check(CanvasView(frame, canvas.width, canvas.height), seed);
    });
}

TEST(EncodersSameness, OpaqueBoundsMatchTheByteByByteSearch)
{
    forEachFrame([](const CanvasView& view, std::uint32_t seed) {
        for (const std::uint8_t transparent : {std::uint8_t{0}, static_cast<std::uint8_t>(seed % 9), std::uint8_t{255}})
            ASSERT_EQ(findOpaqueBounds(view, transparent), reference::findOpaqueBounds(view, transparent));
    });
}

TEST(EncodersSameness, RowSegmentRecordsMatchByteForByte)
{
    forEachFrame([](const CanvasView& view, std::uint32_t seed) {
        const RowSegmentParams params{static_cast<std::uint16_t>(view.width()), static_cast<std::uint16_t>(view.height()),
                                      {static_cast<std::int32_t>(seed % 7) - 3, static_cast<std::int32_t>(seed % 5)}};
        ASSERT_EQ(outcome([&] { return encodeRowSegmentFrame(view, params); }),
                  outcome([&] { return reference::encodeRowSegmentFrame(view, params); }));
    });
}

TEST(EncodersSameness, BlockSegmentRecordsMatchByteForByte)
{
    forEachFrame([](const CanvasView& view, std::uint32_t seed) {
        const ManualOffsets offsets{static_cast<std::int32_t>(seed % 3), -static_cast<std::int32_t>(seed % 4)};
        ASSERT_EQ(outcome([&] { return encodeBlockSegmentFrame(view, offsets, "frame"); }),
                  outcome([&] { return reference::encodeBlockSegmentFrame(view, offsets, "frame"); }));
    });
}

} // namespace
} // namespace spritel
