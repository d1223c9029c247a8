#include "core/byte_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace spritel {
namespace {

// Every byte value in every lane, with every limit, next to lanes that could carry into it.
TEST(ByteWords, AtLeastFlagsEachLaneOnItsOwn)
{
    for (int limit = 1; limit <= 128; ++limit) {
        for (int value = 0; value < 256; ++value) {
            for (std::size_t lane = 0; lane < words::kSize; ++lane) {
                std::uint8_t bytes[words::kSize] = {0, 255, 0, 255, 0, 255, 0, 255};
                bytes[lane] = static_cast<std::uint8_t>(value);
                std::uint8_t flags[words::kSize];
                words::store(flags, words::atLeast(words::load(bytes), static_cast<std::uint8_t>(limit)));
                for (std::size_t i = 0; i < words::kSize; ++i)
                    ASSERT_EQ(flags[i], bytes[i] >= limit ? 0x80 : 0) << "limit " << limit << ", byte " << i;
            }
        }
    }
}

// A stretch of n bytes with one stopper at k (or none): every length and place across the words.
TEST(ByteWords, CountsStopAtTheFirstOtherByte)
{
    const struct {
        std::uint8_t fill;
        std::uint8_t stopper;
        std::uint8_t limit; // for countAtLeast: fill is at least it, the stopper is not
    } cases[] = {{0, 1, 1}, {7, 6, 7}, {8, 7, 8}, {255, 0, 128}, {128, 127, 128}, {9, 137, 1}};
    for (const auto& c : cases) {
        for (std::size_t n = 0; n <= 40; ++n) {
            for (std::size_t k = 0; k <= n; ++k) {
                std::vector<std::uint8_t> bytes(n + 1, c.stopper); // one byte past the stretch, never read
                std::fill(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), c.fill);
                if (k < n)
                    bytes[k] = c.stopper;
                SCOPED_TRACE(std::to_string(n) + " bytes of " + std::to_string(c.fill) + ", stopper at " + std::to_string(k));
                EXPECT_EQ(words::countEqual(bytes.data(), n, c.fill), k);
                if (c.fill >= c.limit && c.stopper < c.limit) {
                    EXPECT_EQ(words::countAtLeast(bytes.data(), n, c.limit), k);
                }
                EXPECT_EQ(words::countEqualBackward(bytes.data(), n, c.fill), k < n ? n - 1 - k : n);
            }
        }
    }
}

} // namespace
} // namespace spritel
