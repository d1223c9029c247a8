/*
 * Checks the raw encoder from both sides: a 32 x 32 picture becomes a header followed by its
 * unchanged pixels, and another size throws an error.
 */
#include "encode/raw_format.h"

#include "core/error.h"
#include "encode/frame_record.h"

#include <gtest/gtest.h>

#include <string>

namespace spritel {
namespace {

TEST(RawFormat, RecordIsHeaderAndPixelsTopRowFirst)
{
    Bitmap bitmap(32, 32);
    // The top row counts 0 to 31 and the bottom row starts at 31 * 13 % 256 = 147, so rows stored
    // bottom first would fail.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            bitmap.at(x, y) = static_cast<std::uint8_t>(y == 0 ? x : (x * 7 + y * 13) % 256);

    const Bytes record = encodeRawFrame(bitmap, "frame 1 (tile.bmp)");

    // 32 header bytes and 32 * 32 = 1024 pixel bytes.
    ASSERT_EQ(record.size(), 1056u);
    const FrameHeader expected{1024, 0, 32, 32, 32, 32, 0, 0};
    EXPECT_EQ(parseFrameHeader(record), expected);
    for (int x = 0; x < 32; ++x)
        EXPECT_EQ(record[32 + x], x);
    EXPECT_TRUE(std::equal(bitmap.pixels.begin(), bitmap.pixels.end(), record.begin() + 32));
}

TEST(RawFormat, OtherSizesAreRefusedNamingTheFrame)
{
    const struct {
        int width, height;
    } sizes[] = {{40, 32}, {32, 31}, {31, 32}, {64, 64}, {1, 1}};
    for (const auto& s : sizes) {
        const std::string size = std::to_string(s.width) + " x " + std::to_string(s.height);
        SCOPED_TRACE(size);
        try {
            encodeRawFrame(Bitmap(s.width, s.height), "frame 3 (walk.bmp)");
            // Records the failure without leaving the loop, so the remaining sizes still run.
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "frame 3 (walk.bmp): raw frames must be 32 x 32, not " + size);
        }
    }
}

} // namespace
} // namespace spritel
