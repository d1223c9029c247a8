#include "palette/colour_mapping.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace spritel {
namespace {

using Rgba = std::array<int, 4>;

PaletteEntry rgb(int red, int green, int blue)
{
    return {static_cast<std::uint8_t>(blue), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(red), 0};
}

// One row of pixels.
RgbaImage rowOf(const std::vector<Rgba>& pixels)
{
    RgbaImage image(static_cast<std::int32_t>(pixels.size()), 1);
    for (std::size_t x = 0; x < pixels.size(); ++x)
        for (int c = 0; c < 4; ++c)
            image.at(static_cast<std::int32_t>(x), 0)[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(pixels[x][static_cast<std::size_t>(c)]);
    return image;
}

// The fixed-role colours in 0..7 and `colours` from entry 8 on; the rest repeats the last colour.
Palette paletteWith(const std::vector<PaletteEntry>& colours)
{
    Palette palette = specialColours();
    for (std::size_t i = kFirstColourIndex; i < palette.size(); ++i)
        palette[i] = colours[std::min(i - kFirstColourIndex, colours.size() - 1)];
    return palette;
}

// 248 different colours in entries 8..255.
Palette distinctPalette()
{
    Palette palette = specialColours();
    for (int i = kFirstColourIndex; i < 256; ++i)
        palette[static_cast<std::size_t>(i)] = rgb(i, 255 - i, (i * 37) % 256);
    return palette;
}

TEST(ColourMapping, ColoursOfThePaletteMapExactlyDitheredOrNot)
{
    const Palette palette = distinctPalette();
    RgbaImage frame(16, 16);
    std::vector<int> expected;
    for (std::int32_t y = 0; y < 16; ++y)
        for (std::int32_t x = 0; x < 16; ++x) {
            // Entries in a scrambled order; every ninth pixel is transparent.
            const int n = y * 16 + x;
            const int index = n % 9 == 4 ? 0 : kFirstColourIndex + (n * 101) % 248;
            const auto& e = palette[static_cast<std::size_t>(index)];
            frame.at(x, y)[0] = e.red;
            frame.at(x, y)[1] = e.green;
            frame.at(x, y)[2] = e.blue;
            frame.at(x, y)[3] = index == 0 ? 0 : 255;
            expected.push_back(index);
        }
    for (bool dither : {false, true}) {
        SCOPED_TRACE(dither ? "dithered" : "plain");
        ColourMapping options;
        options.dither = dither;
        const auto mapped = mapOntoPalette(frame, palette, options);
        EXPECT_EQ(mapped.bitmap.palette, palette);
        EXPECT_EQ(std::vector<int>(mapped.bitmap.pixels.begin(), mapped.bitmap.pixels.end()), expected);
        EXPECT_EQ(mapped.stats.largestDistance, 0.0);
        EXPECT_EQ(mapped.stats.meanDistance, 0.0);
    }
}

struct ClassCase {
    Rgba pixel;
    bool shadowFromAlpha;
    int index;
};

TEST(ColourMapping, AlphaDecidesTransparentShadowOrColour)
{
    // Entry 8 black, entry 9 light grey, the rest white.
    const Palette palette = paletteWith({rgb(0, 0, 0), rgb(200, 200, 200), rgb(255, 255, 255)});
    const std::vector<ClassCase> cases = {
        {{0, 255, 255, 0}, false, 0},     // alpha 0, even in the colour of entry 0
        {{200, 200, 200, 0}, true, 0},
        {{0, 0, 0, 0}, true, 0},          // fully transparent black is no shadow
        {{200, 200, 200, 127}, false, 0}, // below the opaque threshold
        {{200, 200, 200, 128}, false, 9},
        {{0, 0, 0, 100}, false, 0},       // without shadows from alpha, just transparent
        {{0, 0, 0, 100}, true, 4},
        {{10, 10, 10, 20}, true, 4},      // faint shadow still counts
        {{64, 30, 64, 254}, true, 4},     // brightest channel at the limit
        {{65, 30, 10, 100}, true, 0},     // too bright for a shadow, too see-through for a colour
        {{200, 200, 200, 200}, true, 9},  // bright half-transparent pixel keeps its colour
        {{0, 0, 0, 255}, true, 8},        // opaque black is a colour, not a shadow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixel " << c.pixel[0] << "," << c.pixel[1] << "," << c.pixel[2] << ","
                                        << c.pixel[3] << (c.shadowFromAlpha ? " with shadows" : ""));
        ColourMapping options;
        options.shadowFromAlpha = c.shadowFromAlpha;
        EXPECT_EQ(mapOntoPalette(rowOf({c.pixel}), palette, options).bitmap.pixels.at(0), c.index);
    }
}

TEST(ColourMapping, OpaquePixelsNeverTakeFixedRoleIndices)
{
    // Greys from entry 8 on, with entry 100 the same magenta as the shadow entry 4.
    Palette palette = specialColours();
    for (int i = kFirstColourIndex; i < 256; ++i)
        palette[static_cast<std::size_t>(i)] = rgb(i, i, i);
    palette[100] = palette[kShadowIndex];

    std::vector<Rgba> pixels;
    for (int i = 0; i < kFirstColourIndex; ++i) {
        const auto& e = palette[static_cast<std::size_t>(i)];
        pixels.push_back({e.red, e.green, e.blue, 255});
        pixels.push_back({e.red, e.green, e.blue, 180});
    }
    const RgbaImage frame = rowOf(pixels);
    for (bool dither : {false, true})
        for (bool shadows : {false, true}) {
            SCOPED_TRACE(testing::Message() << "dither " << dither << ", shadows " << shadows);
            ColourMapping options;
            options.dither = dither;
            options.shadowFromAlpha = shadows;
            const auto mapped = mapOntoPalette(frame, palette, options);
            for (std::size_t x = 0; x < pixels.size(); ++x)
                EXPECT_GE(mapped.bitmap.pixels[x], kFirstColourIndex) << "pixel " << x;
            EXPECT_EQ(mapped.bitmap.pixels[2 * kShadowIndex], 100); // the same magenta, exactly
        }
}

TEST(ColourMapping, PicksTheNearestEntryLowestIndexOnTies)
{
    std::mt19937 random(7);
    auto byte = [&] { return static_cast<int>(random() % 256); };
    Palette palette{};
    for (auto& e : palette)
        e = rgb(byte(), byte(), byte());
    for (int i = 200; i < 256; ++i) // repeats, so that ties happen
        palette[static_cast<std::size_t>(i)] = palette[static_cast<std::size_t>(i - 150)];

    std::vector<Rgba> pixels;
    for (int i = 0; i < 3000; ++i)
        pixels.push_back({byte(), byte(), byte(), 255});
    for (const auto& e : palette)
        pixels.push_back({e.red, e.green, e.blue, 255});
    const auto mapped = mapOntoPalette(rowOf(pixels), palette);

    for (std::size_t x = 0; x < pixels.size(); ++x) {
        int best = -1;
        int bestDistance = std::numeric_limits<int>::max();
        for (int i = kFirstColourIndex; i < 256; ++i) {
            const auto& e = palette[static_cast<std::size_t>(i)];
            const int d = (e.red - pixels[x][0]) * (e.red - pixels[x][0]) + (e.green - pixels[x][1]) * (e.green - pixels[x][1])
                + (e.blue - pixels[x][2]) * (e.blue - pixels[x][2]);
            if (d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        ASSERT_EQ(mapped.bitmap.pixels[x], best) << "pixel " << x;
    }

    // A tie between entries of different red: the lower index wins though it is found later.
    const Palette tie = paletteWith({rgb(103, 100, 100), rgb(100, 103, 100), rgb(0, 0, 0)});
    EXPECT_EQ(mapOntoPalette(rowOf({{100, 100, 100, 255}}), tie).bitmap.pixels.at(0), 8);
}

TEST(ColourMapping, DistancesAreEuclideanOverOpaquePixels)
{
    const Palette palette = paletteWith({rgb(0, 0, 0), rgb(255, 255, 255), rgb(0, 0, 0)});
    ColourMapping options;
    options.shadowFromAlpha = true;
    const auto mapped = mapOntoPalette(
        rowOf({{3, 4, 0, 255}, {0, 0, 0, 255}, {255, 255, 255, 200}, {0, 0, 12, 255}, {255, 0, 0, 0}, {90, 90, 90, 50}, {1, 1, 1, 50}}),
        palette, options);
    EXPECT_DOUBLE_EQ(mapped.stats.largestDistance, 12.0);
    EXPECT_DOUBLE_EQ(mapped.stats.meanDistance, (5.0 + 0 + 0 + 12) / 4);
    EXPECT_EQ(mapped.stats.opaquePixels, 4u);
    EXPECT_EQ(mapped.stats.transparentPixels, 2u);
    EXPECT_EQ(mapped.stats.shadowPixels, 1u);
}

TEST(ColourMapping, DitheringSpreadsAGradientAndKeepsTransparentPixels)
{
    // Black (entry 8) and white (entry 9) only; a grey ramp from 2 to 254 left to right, with a
    // transparent column and scattered transparent pixels.
    const Palette palette = paletteWith({rgb(0, 0, 0), rgb(255, 255, 255), rgb(0, 0, 0)});
    constexpr int width = 64, height = 32;
    RgbaImage frame(width, height);
    auto transparent = [](int x, int y) { return x == 40 || (x + y) % 7 == 0; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto v = static_cast<std::uint8_t>(4 * x + 2);
            frame.at(x, y)[0] = frame.at(x, y)[1] = frame.at(x, y)[2] = v;
            frame.at(x, y)[3] = transparent(x, y) ? 0 : 255;
        }

    ColourMapping options;
    const auto plain = mapOntoPalette(frame, palette, options);
    options.dither = true;
    const auto dithered = mapOntoPalette(frame, palette, options);

    // Each band of 16 columns shows about as much white as its mean grey when dithered; plain
    // mapping cuts the ramp in two at the middle grey.
    for (int band = 0; band < 4; ++band) {
        int opaque = 0, white = 0;
        for (int y = 0; y < height; ++y)
            for (int x = band * 16; x < band * 16 + 16; ++x) {
                if (transparent(x, y)) {
                    EXPECT_EQ(plain.bitmap.at(x, y), 0);
                    EXPECT_EQ(dithered.bitmap.at(x, y), 0);
                    continue;
                }
                EXPECT_EQ(plain.bitmap.at(x, y), 4 * x + 2 < 128 ? 8 : 9);
                ASSERT_TRUE(dithered.bitmap.at(x, y) == 8 || dithered.bitmap.at(x, y) == 9);
                ++opaque;
                white += dithered.bitmap.at(x, y) == 9;
            }
        const double meanGrey = (4.0 * (band * 16 + 7.5) + 2) / 255.0;
        EXPECT_NEAR(static_cast<double>(white) / opaque, meanGrey, 0.06) << "band " << band;
    }
}

} // namespace
} // namespace spritel
