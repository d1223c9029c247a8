#pragma once

// The creature frame of the benchmarks: what bench/spritel_make_bench_project writes for the
// whole-build timing, and what the micro-benchmarks encode. 450 x 400, a transparent canvas around
// a body that sways with the frame number, outlined in index 1, textured inside.

#include "core/bitmap.h"

#include <cstdint>
#include <random>

namespace spritel::bench {

inline Bitmap creatureFrame(int frame)
{
    Bitmap b(450, 400);
    for (int i = 0; i < 256; ++i)
        b.palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i / 2), 0};
    std::mt19937 rng(static_cast<unsigned>(frame));
    const int cx = 225 + (frame % 8) * 3 - 12;
    for (int y = 80; y < 360; ++y)
        for (int x = 0; x < 450; ++x) {
            const int dx = x - cx, dy = y - 220;
            const int d = dx * dx * 4 + dy * dy;
            if (d < 130 * 130)
                b.at(x, y) = d > 124 * 124 ? 1 : static_cast<std::uint8_t>(16 + (rng() % 3 == 0 ? rng() % 200 : (x / 9 + y / 7) % 40));
        }
    return b;
}

} // namespace spritel::bench
