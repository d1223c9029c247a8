#include "examples/generator/render_frames.h"

#include <algorithm>
#include <cmath>

namespace spritel::examples {

namespace {

// Coverage of a pixel by a disc edge that is one pixel soft: 1 inside, 0 outside.
double coverage(double distance, double radius) { return std::clamp(radius + 0.5 - distance, 0.0, 1.0); }

void blend(RgbaImage& image, int x, int y, double r, double g, double b, double alpha)
{
    if (alpha <= 0)
        return;
    const auto pixel = image.at(x, y);
    const double under = pixel[3] / 255.0;
    const double out = alpha + under * (1 - alpha);
    const auto mix = [&](std::uint8_t old, double colour) {
        const double mixed = (std::min(colour, 255.0) * alpha + old * under * (1 - alpha)) / out;
        return static_cast<std::uint8_t>(std::lround(std::clamp(mixed, 0.0, 255.0)));
    };
    pixel[0] = mix(pixel[0], r);
    pixel[1] = mix(pixel[1], g);
    pixel[2] = mix(pixel[2], b);
    pixel[3] = static_cast<std::uint8_t>(std::lround(out * 255));
}

} // namespace

RgbaImage ballFrame(int frame)
{
    RgbaImage image(kRenderSide, kRenderSide);
    const double pi = std::acos(-1.0);
    const double height = std::abs(std::sin(pi * frame / kRenderFrames)) * 18; // one bounce per loop
    const double radius = 9;
    const double cx = 24, groundY = 42, cy = groundY - radius - height;

    // The shadow: a dark ellipse that grows fainter as the ball rises.
    const double shadowAlpha = 0.55 - height / 60;
    for (int y = 0; y < kRenderSide; ++y)
        for (int x = 0; x < kRenderSide; ++x) {
            const double dx = (x + 0.5 - cx) / 1.6, dy = (y + 0.5 - groundY) * 2;
            blend(image, x, y, 10, 10, 20, shadowAlpha * coverage(std::hypot(dx, dy), radius / 1.4));
        }

    // The ball: lit from the top left, red to dark red, with a highlight.
    for (int y = 0; y < kRenderSide; ++y)
        for (int x = 0; x < kRenderSide; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double cover = coverage(std::hypot(dx, dy), radius);
            if (cover <= 0)
                continue;
            const double light = std::clamp(1 - std::hypot(dx + 4, dy + 4) / (radius * 2.2), 0.0, 1.0);
            const double shine = std::pow(light, 8);
            blend(image, x, y, 90 + 165 * light + 40 * shine, 20 + 60 * light + 175 * shine, 30 + 40 * light + 185 * shine,
                  cover);
        }
    return image;
}

} // namespace spritel::examples
