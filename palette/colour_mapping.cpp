/*
 * Turns true-colour frames into indexed ones by sorting pixels into classes and giving each opaque
 * pixel the nearest palette colour, with optional error diffusion. mapOntoPalette classifies the
 * whole frame first, since dithering must know the class of pixels not yet visited, then walks it
 * row by row from the left. Two row buffers carry the spread error, one for the row being mapped
 * and one for the row below.
 */
#include "palette/colour_mapping.h"

#include "palette/nearest_colour.h"

#include "core/error.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace spritel {

Palette specialColours()
{
    Palette palette{};
    constexpr std::uint8_t rgb[8][3] = {
        {0, 255, 255}, {255, 150, 255}, {255, 100, 255}, {255, 50, 255},
        {255, 0, 255}, {255, 255, 0},   {180, 0, 255},   {0, 255, 0},
    };
    // A palette entry is filled blue first, so the table's columns are taken in reverse: entry 5,
    // (255,255,0), is stored as {0, 255, 255, 0}.
    for (std::size_t i = 0; i < 8; ++i)
        palette[i] = {rgb[i][2], rgb[i][1], rgb[i][0], 0};
    return palette;
}

PixelClass classifyPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha,
                         const ColourMapping& options)
{
    // Has to come first: a clear black pixel would otherwise pass the shadow test, and an
    // opaqueAlpha of 0 would make it opaque.
    if (alpha == 0)
        return PixelClass::Transparent;
    // Tested before the opaqueAlpha limit so that faint dark pixels survive: with the default
    // limits, alpha 100 and a brightest channel of 20 give Shadow when shadowFromAlpha is set,
    // Transparent when it is not.
    if (options.shadowFromAlpha && alpha < 255 && std::max({red, green, blue}) <= options.shadowMaxBrightness)
        return PixelClass::Shadow;
    if (alpha < options.opaqueAlpha)
        return PixelClass::Transparent;
    return PixelClass::Opaque;
}

namespace {

// Floyd-Steinberg error of one row, in sixteenths of a colour step, with a spare column at
// each end so that the neighbours of the first and last pixel need no test.
class RowErrors {
public:
    explicit RowErrors(std::int32_t width) : errors_(static_cast<std::size_t>(width) + 2) {}
    std::array<int, 3>& at(std::int32_t x) { return errors_[static_cast<std::size_t>(x + 1)]; }
    void clear() { std::fill(errors_.begin(), errors_.end(), std::array<int, 3>{}); }

private:
    std::vector<std::array<int, 3>> errors_;
};

// Sixteenths rounded to the nearest whole step, halves away from zero.
int fromSixteenths(int e) { return (e >= 0 ? e + 8 : e - 8) / 16; }

} // namespace

MappedFrame mapOntoPalette(const RgbaImage& frame, const Palette& palette, const ColourMapping& options)
{
    const auto width = frame.width;
    const auto height = frame.height;
    // The sign tests come first because a negative size cast to size_t would become huge.
    if (width < 0 || height < 0
        || frame.pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        throw Error("mapping a frame: " + std::to_string(frame.pixels.size()) + " pixel bytes do not make "
                    + std::to_string(width) + " x " + std::to_string(height) + " RGBA pixels");

    MappedFrame result;
    // Filled with the transparent index, which is why the loop below writes nothing for
    // transparent pixels.
    result.bitmap = Bitmap(width, height, kTransparentIndex);
    result.bitmap.palette = palette;
    auto& stats = result.stats;

    std::vector<PixelClass> classes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    auto classAt = [&](std::int32_t x, std::int32_t y) -> PixelClass& {
        return classes[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    };
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const auto p = frame.at(x, y);
            classAt(x, y) = classifyPixel(p[0], p[1], p[2], p[3], options);
        }

    NearestColour nearest(palette);
    RowErrors current(width);
    RowErrors next(width);
    double distanceSum = 0;
    // Error flows only between opaque pixels: a transparent or shadow neighbour gets none.
    auto spread = [&](RowErrors& row, std::int32_t x, std::int32_t y, const std::array<int, 3>& diff, int weight) {
        // The bounds are tested before classAt, which does not check them. A share refused here is
        // dropped, not handed to the other neighbours.
        if (x < 0 || x >= width || y >= height || classAt(x, y) != PixelClass::Opaque)
            return;
        auto& e = row.at(x);
        for (int c = 0; c < 3; ++c)
            e[c] += diff[c] * weight;
    };

    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const auto cls = classAt(x, y);
            if (cls == PixelClass::Transparent) {
                ++stats.transparentPixels;
                continue;
            }
            if (cls == PixelClass::Shadow) {
                result.bitmap.at(x, y) = kShadowIndex;
                ++stats.shadowPixels;
                continue;
            }
            const auto p = frame.at(x, y);
            std::array<int, 3> wanted = {p[0], p[1], p[2]};
            if (options.dither) {
                // Errors stay in sixteenths until here, so small shares add up before rounding: 8
                // sixteenths move the channel by 1, 7 leave it as it is.
                const auto& e = current.at(x);
                for (int c = 0; c < 3; ++c)
                    wanted[c] = std::clamp(wanted[c] + fromSixteenths(e[c]), 0, 255);
            }
            const std::uint8_t index = nearest.find(static_cast<std::uint8_t>(wanted[0]),
                                                    static_cast<std::uint8_t>(wanted[1]),
                                                    static_cast<std::uint8_t>(wanted[2]));
            result.bitmap.at(x, y) = index;

            const auto& chosen = palette[index];
            const std::array<int, 3> got = {chosen.red, chosen.green, chosen.blue};
            const double distance = std::sqrt(static_cast<double>(
                (p[0] - got[0]) * (p[0] - got[0]) + (p[1] - got[1]) * (p[1] - got[1]) + (p[2] - got[2]) * (p[2] - got[2])));
            stats.largestDistance = std::max(stats.largestDistance, distance);
            distanceSum += distance;
            ++stats.opaquePixels;

            if (options.dither) {
                // Taken from the clamped colour, so whatever clamping cut off is not passed on.
                // With wanted red 255 and chosen red 240 the difference is 15; the right neighbour
                // gets 15 * 7 = 105 sixteenths, which alone round to 7 steps. The four weights add
                // up to 16.
                const std::array<int, 3> diff = {wanted[0] - got[0], wanted[1] - got[1], wanted[2] - got[2]};
                spread(current, x + 1, y, diff, 7);
                spread(next, x - 1, y + 1, diff, 3);
                spread(next, x, y + 1, diff, 5);
                spread(next, x + 1, y + 1, diff, 1);
            }
        }
        // The row below becomes the current one with its gathered errors; the old buffer must be
        // emptied or its errors would be applied again two rows further down.
        std::swap(current, next);
        next.clear();
    }
    if (stats.opaquePixels > 0)
        stats.meanDistance = distanceSum / static_cast<double>(stats.opaquePixels);
    return result;
}

} // namespace spritel
