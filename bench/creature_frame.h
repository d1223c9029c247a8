#pragma once

// The creature frame of the benchmarks: what bench/spritel_make_bench_project writes for the
// whole-build timing, and what the micro-benchmarks encode. 450 x 400 unless told otherwise, a
// transparent canvas around a body that sways with the frame number, outlined in index 1,
// textured inside; the body keeps its place and shape relative to the frame's size.

#include "core/bitmap.h"

#include <algorithm>
#include <cstdint>
#include <random>

namespace spritel::bench {

inline Bitmap creatureFrame(int frame, int width = 450, int height = 400)
{
    Bitmap b(width, height);
    for (int i = 0; i < 256; ++i)
        b.palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i / 2), 0};
    std::mt19937 rng(static_cast<unsigned>(frame));
    const int cx = width / 2 + (frame % 8) * 3 - 12;
    const int cy = height * 11 / 20;
    const int ry = std::max(height * 13 / 40, 1);
    for (int y = std::max(0, cy - ry - 10); y < std::min(height, cy + ry + 10); ++y)
        for (int x = 0; x < width; ++x) {
            const int dx = x - cx, dy = (y - cy) * 130 / ry;
            const int d = dx * dx * 4 + dy * dy;
            if (d < 130 * 130)
                b.at(x, y) = d > 124 * 124 ? 1 : static_cast<std::uint8_t>(16 + (rng() % 3 == 0 ? rng() % 200 : (x / 9 + y / 7) % 40));
        }
    return b;
}

} // namespace spritel::bench
