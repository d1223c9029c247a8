// The word-wise shadow and border walks against the byte-by-byte ones they replaced, on random
// frames shaped like real ones: every pixel must come out the same.
#include "preprocess/creature_shadow.h"
#include "preprocess/object_shadow.h"
#include "tests/preprocess/reference_walks.h"
#include "tests/support/random_frames.h"

#include <gtest/gtest.h>

namespace spritel {
namespace {

// Seeds of the frames: each entry is a first seed and how many follow it.
constexpr struct {
    std::uint32_t first;
    std::uint32_t count;
} kSeeds[] = {{1, 400}, {90001, 100}, {4000000000u, 100}};

template <typename Check>
void forEachFrame(Check&& check)
{
    for (const auto& seeds : kSeeds) {
        for (std::uint32_t seed = seeds.first; seed - seeds.first < seeds.count; ++seed) {
            const Bitmap frame = test::randomFrame(seed);
            SCOPED_TRACE(test::frameLabel(seed, frame));
            check(frame);
        }
    }
}

TEST(WalksSameness, CreatureShadowAndBorderMatchTheByteByByteWalk)
{
    forEachFrame([](const Bitmap& frame) {
        for (const auto& [shadow, border] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
            Bitmap fast = frame;
            Bitmap expected = frame;
            drawCreatureShadowAndBorder(fast, shadow, border);
            reference::drawCreatureShadowAndBorder(expected, shadow, border);
            ASSERT_TRUE(fast.pixels == expected.pixels) << "shadow " << shadow << ", border " << border;
        }
    });
}

TEST(WalksSameness, ObjectShadowMatchesTheByteByByteWalk)
{
    forEachFrame([](const Bitmap& frame) {
        Bitmap fast = frame;
        Bitmap expected = frame;
        castObjectShadow(fast);
        reference::castObjectShadow(expected);
        ASSERT_TRUE(fast.pixels == expected.pixels);
    });
}

} // namespace
} // namespace spritel
