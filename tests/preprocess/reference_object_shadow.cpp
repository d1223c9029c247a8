// The implementation before the word-wise scans, unchanged but for its namespace: the fast one
// must match it bit for bit (see the randomised sameness tests).
#include "tests/preprocess/reference_walks.h"

#include "tests/preprocess/reference_stored_pixels.h"
#include "tests/preprocess/reference_walk.h"

#include <cstdint>

namespace spritel::reference {

namespace {

constexpr std::uint8_t kShadow = 4;

} // namespace

// Projects the object onto a band two thirds as tall that leans left by one column every three
// rows. The shift counts from stored row 1, not from the anchor, so objects standing high in the
// picture get their whole shadow moved left: existing map objects look like that.
void castObjectShadow(Bitmap& bitmap)
{
    StoredPixels pixels(bitmap);
    const std::uint64_t stride = pixels.stride();
    // 16-bit counters, wrap included, as in every shadow drawn so far.
    std::uint16_t shadowRow = 0;
    std::uint16_t leadIn = 0;
    std::uint16_t shift = 0; // u div 2 - u div 6 during row u

    forEachWalkRow(pixels, [&](std::uint32_t u) {
        if (u % 2 == 0)
            ++shift;
        if (u % 6 == 0)
            --shift;

        forEachWalkByte(pixels, [&](std::uint32_t w) {
            const std::uint8_t source = pixels.get(u * stride + w);
            if (source == 0)
                return;
            if (shadowRow == 0)
                shadowRow = static_cast<std::uint16_t>(u);
            // With w < shift the target is, by position, at the end of the stored row below.
            const std::uint64_t rowStart = shadowRow * stride;
            if (rowStart + w < shift)
                return; // cannot happen (shadowRow >= 1, stride >= 4, shift <= u / 3); kept safe
            const std::uint64_t target = rowStart + w - shift;
            if (pixels.get(target) == 0)
                pixels.set(target, kShadow);
        });

        if (shadowRow != 0 && leadIn < 4) {
            ++shadowRow;
            ++leadIn;
        }
        // Both tests see the counter as just updated: where the lead-in ends, the row can
        // advance twice. Afterwards it advances on even rows and odd multiples of 3.
        if (shadowRow != 0 && u % 2 == 0 && leadIn > 3)
            ++shadowRow;
        if (shadowRow != 0 && u % 3 == 0 && leadIn > 3 && u % 2 == 1)
            ++shadowRow;
    });

    pixels.copyTo(bitmap);
}

} // namespace spritel::reference
