#include "palette/quantize.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace spritel {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

RgbaImage frameOf(std::int32_t width, std::int32_t height, const std::function<Rgba(int, int)>& pixel)
{
    RgbaImage image(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const Rgba p = pixel(x, y);
            std::copy(p.begin(), p.end(), image.at(x, y).begin());
        }
    return image;
}

// A base whose fixed-role entries differ from the conventional ones, with something in 8..255
// that must not survive.
Palette ownBase()
{
    Palette base{};
    for (std::uint8_t i = 0; i < 8; ++i)
        base[i] = {i, static_cast<std::uint8_t>(100 + i), 7, 3};
    base[8] = {1, 2, 3, 0};
    base[255] = {9, 9, 9, 9};
    return base;
}

double distance(const PaletteEntry& e, int red, int green, int blue)
{
    return std::hypot(e.red - red, e.green - green, e.blue - blue);
}

TEST(Quantize, FewColoursAreKeptExactlyAndSeeThroughPixelsTakeNoEntry)
{
    // Six opaque colours over two frames; transparent, faint and shadow pixels in loud colours.
    const auto first = frameOf(8, 4, [](int x, int y) -> Rgba {
        if (y == 0)
            return {255, 0, 0, static_cast<std::uint8_t>(x * 10)}; // transparent or faint red
        return x < 4 ? Rgba{10, 20, 30, 255} : Rgba{40, 50, 160, 200};
    });
    const auto second = frameOf(6, 6, [](int x, int y) -> Rgba {
        if (x == 0)
            return {5, 5, 5, 90}; // shadow with shadows from alpha
        return y < 2 ? Rgba{70, 80, 90, 255} : y < 4 ? Rgba{100, 110, 120, 255} : Rgba{130, 140, 150, static_cast<std::uint8_t>(128 + y)};
    });
    const auto third = frameOf(2, 2, [](int, int) -> Rgba { return {0, 255, 0, 255}; });
    const RgbaImage* frames[] = {&first, &second, nullptr, &third};
    ColourMapping options;
    options.shadowFromAlpha = true;

    const Palette base = ownBase();
    const Palette palette = quantizePalette(frames, base, options);

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(palette[static_cast<std::size_t>(i)], base[static_cast<std::size_t>(i)]) << "entry " << i;
    // Sorted by red, then green, then blue.
    const std::vector<PaletteEntry> colours = {{0, 255, 0, 0},      {30, 20, 10, 0},    {160, 50, 40, 0},
                                               {90, 80, 70, 0},     {120, 110, 100, 0}, {150, 140, 130, 0}};
    EXPECT_EQ(std::vector<PaletteEntry>(palette.begin() + 8, palette.begin() + 14), colours);
    for (std::size_t i = 14; i < 256; ++i)
        EXPECT_EQ(palette[i], PaletteEntry{}) << "entry " << i;

    for (const RgbaImage* frame : {&first, &second, &third})
        EXPECT_EQ(mapOntoPalette(*frame, palette, options).stats.largestDistance, 0.0);
}

TEST(Quantize, ManyColoursOfTwoFramesShareOnePaletteWithSmallError)
{
    // Two ramps in different planes of the colour cube, 4,096 colours each, with the transparent
    // pixels of both in a pure green that neither ramp comes near.
    const auto redBlue = frameOf(64, 64, [](int x, int y) -> Rgba {
        if (x < 4)
            return {0, 255, 0, 0};
        return {static_cast<std::uint8_t>(4 * x), 0, static_cast<std::uint8_t>(4 * y), 255};
    });
    const auto blueGreen = frameOf(64, 64, [](int x, int y) -> Rgba {
        if (y < 4)
            return {0, 255, 0, 60};
        return {0, static_cast<std::uint8_t>(2 * x), static_cast<std::uint8_t>(255 - 4 * y), 255};
    });
    const RgbaImage* frames[] = {&redBlue, &blueGreen};
    const Palette palette = quantizePalette(frames, specialColours());

    EXPECT_TRUE(std::equal(palette.begin(), palette.begin() + 8, specialColours().begin()));
    for (std::size_t i = 8; i < 256; ++i)
        EXPECT_GT(distance(palette[i], 0, 255, 0), 100.0) << "entry " << i << " spent on transparent green";
    for (const RgbaImage* frame : frames) {
        const auto stats = mapOntoPalette(*frame, palette).stats;
        EXPECT_LT(stats.meanDistance, 10.0);
        EXPECT_LT(stats.largestDistance, 20.0);
    }

    // The same frames in the other order give the same palette.
    const RgbaImage* swapped[] = {&blueGreen, &redBlue};
    EXPECT_EQ(quantizePalette(swapped, specialColours()), palette);
}

} // namespace
} // namespace spritel
