/*
 * Draws test pictures and canvas sizes from a seed, so that a failing case can be made again from
 * the number in its label. randomFrame picks a size, then a box inside it, and fills the box row
 * by row through fillRow, which lays down stretches until the row is full. The draws of one call
 * share one generator, so adding, dropping or moving a draw changes the frames the same seeds
 * give. randomCanvas starts a generator of its own and needs nothing but the frame's size.
 */
#include "tests/support/random_frames.h"

#include "tests/support/test_support.h"

#include <algorithm>
#include <random>

namespace spritel::test {

namespace {

using Random = std::mt19937;

// Both ends are included and low must not exceed high.
std::int32_t uniform(Random& random, std::int32_t low, std::int32_t high)
{
    return std::uniform_int_distribution<std::int32_t>(low, high)(random);
}

std::int32_t randomSide(Random& random)
{
    switch (uniform(random, 0, 9)) {
    case 0:
        return 1;
    case 1:
        return uniform(random, 2, 9);
    case 2:
        return 8 * uniform(random, 1, 8) + uniform(random, -1, 1); // around multiples of 8
    case 3:
        return 4 * uniform(random, 1, 20); // rows without padding
    case 4:
        return uniform(random, 300, 460);
    default:
        return uniform(random, 10, 90);
    }
}

std::int32_t stretchLength(Random& random)
{
    switch (uniform(random, 0, 19)) {
    case 0:
        return uniform(random, 250, 260); // around the longest segments
    case 1:
        return uniform(random, 18, 120);
    default:
        return uniform(random, 1, 17);
    }
}

// One box row of stretches; `zeroWeight` sets how much of it stays transparent.
void fillRow(Random& random, std::uint8_t* row, std::int32_t length, int zeroWeight)
{
    // A stretch is at least 1 long and is cut at the row's end, so the loop moves on and stays
    // inside the row.
    for (std::int32_t x = 0; x < length;) {
        const std::int32_t end = std::min(length, x + stretchLength(random));
        // The ten values are shared out in order: zeroWeight of them to index 0, two to runs of
        // 1..7, one to a flat patch, the rest to literals. With zeroWeight 5 that is 0..4, 5..6, 7
        // and 8..9.
        const int kind = uniform(random, 0, 9);
        if (kind < zeroWeight) {
            std::fill(row + x, row + end, 0);
        } else if (kind < zeroWeight + 2) {
            std::fill(row + x, row + end, static_cast<std::uint8_t>(uniform(random, 1, 7)));
        } else if (kind < zeroWeight + 3) {
            std::fill(row + x, row + end, static_cast<std::uint8_t>(uniform(random, 8, 255))); // a flat patch
        } else {
            for (std::int32_t i = x; i < end; ++i)
                row[i] = static_cast<std::uint8_t>(uniform(random, 0, 15) == 0 ? uniform(random, 1, 7) : uniform(random, 8, 255));
        }
        x = end;
    }
}

} // namespace

Bitmap randomFrame(std::uint32_t seed)
{
    Random random(seed);
    std::int32_t width = randomSide(random);
    std::int32_t height = randomSide(random);
    switch (uniform(random, 0, 24)) {
    case 0:
    case 2:
    case 3:
        // Gives 65,534 to 65,545, on both sides of the 16-bit limit, in place of the side drawn
        // above.
        width = 65536 + uniform(random, -2, 9); // the walks count columns in 16 bits
        height = uniform(random, 2, 6);
        break;
    case 1:
        height = 65536 + uniform(random, -2, 9); // and rows
        width = uniform(random, 3, 12);
        break;
    default:
        break;
    }
    Bitmap frame(width, height);
    frame.palette = greyPalette();

    const int style = uniform(random, 0, 9);
    if (style == 0)
        return frame; // all transparent
    // The figure's box; the margins around it stay transparent (sometimes there are none).
    // Past 65,535 only the first columns and the bottom rows are walked: the box reaches them.
    const bool noMargin = style == 1;
    const std::int32_t left = noMargin ? 0 : uniform(random, 0, width > 65535 ? 4 : width - 1);
    const std::int32_t top = noMargin ? 0 : uniform(random, height > 65535 ? height - 24 : 0, height - 1);
    // left stays below the width, so the box is at least one column wide. In a frame 65,540 wide,
    // left 4 gives a right edge of 5 to 28.
    const std::int32_t right = noMargin ? width : uniform(random, left + 1, width > 65535 ? left + 24 : width);
    const std::int32_t bottom = noMargin ? height : uniform(random, top + 1, height);
    const int zeroWeight = uniform(random, 0, 5);
    for (std::int32_t y = top; y < bottom; ++y) {
        std::uint8_t* row = frame.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        // The box's first row is always filled, as the row above it is margin or lies outside the
        // frame.
        if (y > top && uniform(random, 0, 3) == 0)
            std::copy_n(row - width + left, right - left, row + left); // a row like the one above
        else
            fillRow(random, row + left, right - left, zeroWeight);
    }
    return frame;
}

RandomCanvas randomCanvas(const Bitmap& frame, std::uint32_t seed)
{
    // The changed seed keeps these draws from repeating those randomFrame makes from the same
    // number.
    Random random(seed ^ 0x9e3779b9u);
    auto side = [&](std::int32_t own) {
        switch (uniform(random, 0, 3)) {
        case 0:
            return own;
        case 1:
            return uniform(random, 1, own); // cut
        case 2:
            return own + uniform(random, 1, 20); // extended
        default:
            return own + uniform(random, 250, 300); // extended past a whole segment
        }
    };
    // Braces evaluate from left to right, so the width is drawn before the height.
    return {std::min(side(frame.width), 70000), std::min(side(frame.height), 70000)};
}

std::string frameLabel(std::uint32_t seed, const Bitmap& frame)
{
    return "seed " + std::to_string(seed) + ": " + std::to_string(frame.width) + " x " + std::to_string(frame.height);
}

} // namespace spritel::test
