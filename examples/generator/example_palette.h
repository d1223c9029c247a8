#pragma once

#include "core/bitmap.h"

#include <cstdint>

namespace spritel::examples {

// The palette every example picture shares. Index 0 is the transparent colour, 1 to 7 the
// indices the frame formats treat specially (4 shadow, 5 border); the figures use ramps of
// eight shades each from index 16 on.
namespace ramp {
inline constexpr std::uint8_t kMoss = 16;    // the creature's body
inline constexpr std::uint8_t kStone = 24;   // its head and limbs
inline constexpr std::uint8_t kEye = 32;     // glowing eyes
inline constexpr std::uint8_t kGrass = 40;
inline constexpr std::uint8_t kWater = 48;
inline constexpr std::uint8_t kSoil = 56;
inline constexpr int kLength = 8;
} // namespace ramp

Palette examplePalette();

} // namespace spritel::examples
