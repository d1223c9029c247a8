/*
 * Checks the limits helpers at the values where their answer changes: products around 64 bits,
 * byte counts around a unit, and canvas and image sizes around the largest side and the largest
 * picture. Each size test walks a table whose message is null for an accepted size and otherwise
 * the exact error text. The size checks report by throwing Error, while checkedMultiply returns an
 * empty optional, so an overflow is told apart from a real product of 0.
 */
#include "core/limits.h"

#include "core/error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using namespace spritel;

TEST(Limits, CheckedMultiplyRefusesOnlyProductsPast64Bits)
{
    // The largest 64-bit value times 0 or 1 still fits, so a large factor alone is no reason to
    // refuse.
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(checkedMultiply(std::uint64_t{1} << 32, std::uint64_t{1} << 31), std::uint64_t{1} << 63);
    EXPECT_EQ(checkedMultiply(kMax, 1), kMax);
    EXPECT_EQ(checkedMultiply(kMax, 0), 0u);
    EXPECT_EQ(checkedMultiply(0, kMax), 0u);
    // 2^32 times 2^32 is 2^64, which would wrap to 0.
    EXPECT_EQ(checkedMultiply(std::uint64_t{1} << 32, std::uint64_t{1} << 32), std::nullopt);
    // kMax is divisible by 3, so this product is kMax + 3 and would wrap to 2, a small number that
    // looks plausible.
    EXPECT_EQ(checkedMultiply(kMax / 3 + 1, 3), std::nullopt);
}

TEST(Limits, ByteSizeText)
{
    // Units step at 1024 and carry one rounded decimal: 4e18 / 2^60 is about 3.47 and reads 3.5
    // EiB. The largest value lies just under 16 EiB and rounds up to 16.0.
    const struct {
        std::uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 bytes"},
        {1, "1 byte"},
        {1023, "1023 bytes"},
        {1024, "1.0 KiB"},
        {1536, "1.5 KiB"},
        {std::uint64_t{1} << 30, "1.0 GiB"},
        {4'000'000'000'000'000'000u, "3.5 EiB"},
        {std::numeric_limits<std::uint64_t>::max(), "16.0 EiB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(byteSizeText(c.bytes), c.text) << c.bytes;
}

TEST(Limits, CanvasSizes)
{
    const struct {
        std::int32_t width;
        std::int32_t height;
        const char* message; // nullptr: accepted
    } cases[] = {
        {1, 1, nullptr},
        {kMaxCanvasSide, kMaxCanvasSide, nullptr},
        {kMaxCanvasSide + 1, 1, "canvas size 16777217 x 1 (settings): a side of more than 16777216 pixels cannot be held"},
        {1, kMaxCanvasSide + 1, "canvas size 1 x 16777217 (settings): a side of more than 16777216 pixels cannot be held"},
        {2000000000, 2000000000,
            "canvas size 2000000000 x 2000000000 (settings): a side of more than 16777216 pixels cannot be held"},
        {0, 5, "canvas size 0 x 5 (settings) is not valid: width and height must be positive"},
        {5, -1, "canvas size 5 x -1 (settings) is not valid: width and height must be positive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        if (!c.message) {
            EXPECT_NO_THROW(checkCanvasSize(c.width, c.height, "settings"));
            continue;
        }
        // ADD_FAILURE runs only when the size was accepted; it records the failure without
        // throwing, so the remaining rows still run.
        try {
            checkCanvasSize(c.width, c.height, "settings");
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// Images Spritel makes (canvases, contact sheets) are held to the picture limits, counted in the
// bytes they take, with the size and the memory named.
TEST(Limits, ImageSizesNameWhatTheyWouldNeed)
{
    // 16384 x 16385 x 4 is 65536 bytes over the limit, yet both amounts round to 1.0 GiB, so the
    // message needs the exact bytes too. 2^24 x 2^24 x 2^20 is 2^68, past 64 bits, hence the
    // wording without a byte count.
    const struct {
        std::int64_t width;
        std::int64_t height;
        std::uint64_t bytesPerPixel;
        const char* message; // nullptr: accepted
    } cases[] = {
        {1, 1, 4, nullptr},
        {16384, 16384, 4, nullptr}, // exactly 1 GiB
        {16384, 16385, 4, "x.def: sheet 16384 x 16385 needs 1073807360 bytes (1.0 GiB); a picture may take at most "
                          "1073741824 (1.0 GiB)"},
        {20000, 20000, 4, "x.def: sheet 20000 x 20000 needs 1600000000 bytes (1.5 GiB); a picture may take at most "
                          "1073741824 (1.0 GiB)"},
        {kMaxPictureSide + 1, 1, 1, "x.def: sheet 16777217 x 1: a side of more than 16777216 pixels cannot be held"},
        {std::numeric_limits<std::int64_t>::max(), 1, 4,
            "x.def: sheet 9223372036854775807 x 1: a side of more than 16777216 pixels cannot be held"},
        {kMaxPictureSide, kMaxPictureSide, std::uint64_t{1} << 20,
            "x.def: sheet 16777216 x 16777216 needs more than 16 EiB; a picture may take at most 1073741824 (1.0 GiB)"},
        {0, 5, 1, "x.def: sheet 0 x 5 is not valid: width and height must be positive"},
        {-3, 5, 1, "x.def: sheet -3 x 5 is not valid: width and height must be positive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        if (!c.message) {
            EXPECT_NO_THROW(checkImageSize(c.width, c.height, c.bytesPerPixel, "x.def: sheet"));
            continue;
        }
        try {
            checkImageSize(c.width, c.height, c.bytesPerPixel, "x.def: sheet");
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}
