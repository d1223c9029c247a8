/*
 * Builds the 256-colour palette: fixed colours at 0 to 7, six blended ramps at 16 to 63 and greys
 * from 64 up. Indices 8 to 15 stay black, because the palette starts zeroed and nothing sets them.
 */
#include "examples/generator/example_palette.h"

namespace spritel::examples {

namespace {

struct Rgb {
    int r, g, b;
};

void setRamp(Palette& palette, std::uint8_t start, Rgb dark, Rgb light)
{
    for (int i = 0; i < ramp::kLength; ++i) {
        // Multiplying before dividing keeps the fraction in integer arithmetic, and dividing by 7
        // makes the last shade exactly `light`: 20 to 140 gives 20, 37, 54 and so on.
        auto mix = [&](int a, int b) { return static_cast<std::uint8_t>(a + (b - a) * i / (ramp::kLength - 1)); };
        // Palette entries hold blue, green, red, the reverse of Rgb.
        palette[start + i] = {mix(dark.b, light.b), mix(dark.g, light.g), mix(dark.r, light.r), 0};
    }
}

} // namespace

Palette examplePalette()
{
    Palette palette{};
    palette[0] = {255, 255, 0, 0};  // cyan: transparent
    palette[1] = {255, 0, 255, 0};  // magenta
    palette[2] = {64, 64, 64, 0};
    palette[3] = {96, 96, 96, 0};
    palette[4] = {0, 0, 0, 0};      // shadow
    palette[5] = {0, 255, 255, 0};  // yellow: selection border
    palette[6] = {128, 128, 128, 0};
    palette[7] = {160, 160, 160, 0};
    setRamp(palette, ramp::kMoss, {20, 50, 20}, {140, 210, 110});
    setRamp(palette, ramp::kStone, {50, 45, 40}, {190, 180, 165});
    setRamp(palette, ramp::kEye, {150, 30, 0}, {255, 230, 90});
    setRamp(palette, ramp::kGrass, {30, 80, 20}, {120, 190, 60});
    setRamp(palette, ramp::kWater, {10, 40, 110}, {110, 170, 230});
    setRamp(palette, ramp::kSoil, {70, 45, 25}, {170, 130, 80});
    for (int i = ramp::kSoil + ramp::kLength; i < 256; ++i) // unused: a grey ramp
        palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), 0};
    return palette;
}

} // namespace spritel::examples
