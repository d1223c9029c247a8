// The implementation before the word-wise scans, unchanged but for its namespace: the fast one
// must match it bit for bit (see the randomised sameness tests).
#include "tests/preprocess/reference_walks.h"

#include "tests/preprocess/reference_stored_pixels.h"
#include "tests/preprocess/reference_walk.h"

#include <cstdint>

namespace spritel::reference {

namespace {

constexpr std::uint8_t kShadow = 4;
constexpr std::uint8_t kBorder = 5;

// Projects the figure straight down onto a flattened band: the anchor row and the next rows of
// the lead-in map onto themselves, then the shadow row moves up only after every third row.
void castShadow(StoredPixels& pixels)
{
    const std::uint64_t stride = pixels.stride();
    // Both counters are 16 bits wide, wrap included, as in every shadow drawn so far.
    std::uint16_t shadowRow = 0;
    std::uint16_t leadIn = 0;

    forEachWalkRow(pixels, [&](std::uint32_t u) {
        forEachWalkByte(pixels, [&](std::uint32_t w) {
            const std::uint8_t source = pixels.get(u * stride + w);
            if (source == 0)
                return;
            if (shadowRow == 0)
                shadowRow = static_cast<std::uint16_t>(u);
            const std::uint64_t target = shadowRow * stride + w;
            if (pixels.get(target) == 0)
                pixels.set(target, kShadow);
        });
        if (shadowRow != 0 && leadIn < 4) {
            ++shadowRow;
            ++leadIn;
        }
        // Sees the counter as just updated: where the lead-in ends, the row can advance twice.
        if (shadowRow != 0 && u % 3 == 0 && leadIn > 3)
            ++shadowRow;
    });
}

// One-pixel border around every figure pixel (any index but 0, 4 and 5): its four direct
// neighbours below index 5 become 5. Border pixels never act as sources, so it stays one wide.
void drawBorder(StoredPixels& pixels)
{
    const std::uint64_t stride = pixels.stride();
    auto mark = [&](std::uint64_t position) {
        if (pixels.get(position) < kBorder)
            pixels.set(position, kBorder);
    };

    forEachWalkRow(pixels, [&](std::uint32_t u) {
        forEachWalkByte(pixels, [&](std::uint32_t w) {
            const std::uint64_t p = u * stride + w;
            const std::uint8_t source = pixels.get(p);
            if (source == 0 || source == kShadow || source == kBorder)
                return;
            mark(p - 1);      // left
            mark(p + 1);      // right
            mark(p - stride); // below (p >= stride + 2, so never negative)
            mark(p + stride); // above
        });
    });
}

} // namespace

void drawCreatureShadowAndBorder(Bitmap& bitmap, bool shadow, bool border)
{
    if (!shadow && !border)
        return;
    StoredPixels pixels(bitmap);
    if (shadow)
        castShadow(pixels);
    if (border)
        drawBorder(pixels);
    pixels.copyTo(bitmap);
}

} // namespace spritel::reference
