#pragma once

#include "core/bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace spritel::test {

// A frame shaped like real ones, drawn from `seed`: a transparent margin around a box of rows
// made of stretches of index 0, runs of one index 1..7 and literal stretches of indices 8..255,
// with lengths mostly 1..17 (around the 8- and 16-byte words) and now and then past the 254/255
// segment limits. Sizes: 1 x N, N x 1, small and creature-sized, widths on and off multiples of
// 4 and 8, and a few past 65,535 in one direction.
Bitmap randomFrame(std::uint32_t seed);

// A canvas for `frame` drawn from `seed`: its own size, cut, extended, or cut one way and
// extended the other.
struct RandomCanvas {
    std::int32_t width;
    std::int32_t height;
};
RandomCanvas randomCanvas(const Bitmap& frame, std::uint32_t seed);

// "seed 17: 9 x 300" for failure messages.
std::string frameLabel(std::uint32_t seed, const Bitmap& frame);

// Calls check(frame, seed) for the frames of the sameness tests, each traced with its seed.
template <typename Check>
void forEachRandomFrame(Check&& check)
{
    // Each entry is a first seed and how many follow it.
    constexpr struct {
        std::uint32_t first;
        std::uint32_t count;
    } kSeeds[] = {{1, 400}, {90001, 100}, {4000000000u, 100}};
    for (const auto& seeds : kSeeds) {
        for (std::uint32_t seed = seeds.first; seed - seeds.first < seeds.count; ++seed) {
            const Bitmap frame = randomFrame(seed);
            SCOPED_TRACE(frameLabel(seed, frame));
            check(frame, seed);
        }
    }
}

} // namespace spritel::test
