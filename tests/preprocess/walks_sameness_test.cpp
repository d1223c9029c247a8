// The word-wise shadow and border walks against the byte-by-byte ones they replaced, on random
// frames shaped like real ones: every pixel must come out the same.
#include "preprocess/creature_shadow.h"
#include "preprocess/object_shadow.h"
#include "tests/preprocess/reference_walks.h"
#include "tests/support/random_frames.h"

#include <gtest/gtest.h>

#include <utility>

namespace spritel {
namespace {

TEST(WalksSameness, CreatureShadowAndBorderMatchTheByteByByteWalk)
{
    test::forEachRandomFrame([](const Bitmap& frame, std::uint32_t) {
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
    test::forEachRandomFrame([](const Bitmap& frame, std::uint32_t) {
        Bitmap fast = frame;
        Bitmap expected = frame;
        castObjectShadow(fast);
        reference::castObjectShadow(expected);
        ASSERT_TRUE(fast.pixels == expected.pixels);
    });
}

} // namespace
} // namespace spritel
