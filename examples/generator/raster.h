#pragma once

#include "core/bitmap.h"

#include <cstdint>

namespace spritel::examples {

// Small drawing helpers for the example pictures. Everything outside the picture is dropped.

void plot(Bitmap& picture, int x, int y, std::uint8_t index);
// An ellipse shaded along a palette ramp, lit from the top left.
void fillEllipse(Bitmap& picture, int cx, int cy, int rx, int ry, std::uint8_t rampStart, int rampLength);
void fillRect(Bitmap& picture, int left, int top, int width, int height, std::uint8_t index);
void drawLine(Bitmap& picture, int x0, int y0, int x1, int y1, int thickness, std::uint8_t index);

// A fixed pseudo-random value 0..255 for a position: texture without a random generator, so
// that every run writes the same files.
int noise(int x, int y, int seed);

} // namespace spritel::examples
