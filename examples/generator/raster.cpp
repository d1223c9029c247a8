/*
 * Draws shapes of palette indices into a bitmap; ellipses, rectangles and lines all end in plot,
 * whose bounds test does the clipping for them.
 */
#include "examples/generator/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace spritel::examples {

void plot(Bitmap& picture, int x, int y, std::uint8_t index)
{
    if (x >= 0 && y >= 0 && x < picture.width && y < picture.height)
        picture.at(x, y) = index;
}

// Both radii must be above 0, since each is a divisor.
void fillEllipse(Bitmap& picture, int cx, int cy, int rx, int ry, std::uint8_t rampStart, int rampLength)
{
    // Lit from the top left: the shade runs along the ramp from there to the bottom right.
    for (int y = cy - ry; y <= cy + ry; ++y)
        for (int x = cx - rx; x <= cx + rx; ++x) {
            const double dx = double(x - cx) / rx;
            const double dy = double(y - cy) / ry;
            if (dx * dx + dy * dy > 1.0)
                continue;
            // Inside the ellipse dx + dy stays within about -1.41 to 1.41, so a ramp of eight uses
            // its shades 1 to 6.
            const double light = std::clamp((dx + dy + 2.0) / 4.0, 0.0, 0.999);
            plot(picture, x, y, static_cast<std::uint8_t>(rampStart + int(light * rampLength)));
        }
}

void fillRect(Bitmap& picture, int left, int top, int width, int height, std::uint8_t index)
{
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            plot(picture, x, y, index);
}

void drawLine(Bitmap& picture, int x0, int y0, int x1, int y1, int thickness, std::uint8_t index)
{
    // Stepping along the longer axis leaves no gaps. Equal end points give 0 steps: the loop still
    // runs once, and the tests below avoid dividing by zero.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
        const int x = x0 + (steps ? (x1 - x0) * i / steps : 0);
        const int y = y0 + (steps ? (y1 - y0) * i / steps : 0);
        fillRect(picture, x - thickness / 2, y - thickness / 2, thickness, thickness, index);
    }
}

int noise(int x, int y, int seed)
{
    // The hash relies on unsigned wrap-around; the same products in signed integers would
    // overflow, which is undefined.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u
        + static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>((h ^ (h >> 16)) & 0xFF);
}

} // namespace spritel::examples
