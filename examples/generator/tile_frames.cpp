/*
 * Draws the grass and water tiles pixel by pixel from position noise, so a variant number gives
 * the same tile each time.
 */
#include "examples/generator/tile_frames.h"

#include "examples/generator/example_palette.h"
#include "examples/generator/raster.h"

namespace spritel::examples {

namespace {

Bitmap blankTile()
{
    Bitmap tile(kTileSide, kTileSide, 0);
    tile.palette = examplePalette();
    return tile;
}

} // namespace

Bitmap grassTile(int variant)
{
    Bitmap tile = blankTile();
    for (int y = 0; y < kTileSide; ++y)
        for (int x = 0; x < kTileSide; ++x) {
            const int n = noise(x, y, 100 + variant);
            // Noise below 12 of 256 makes a soil speck; the rest takes grass shades 2 to 6, which
            // leaves shade 7 to the blades.
            tile.at(x, y) = static_cast<std::uint8_t>(n < 12 ? ramp::kSoil + 3 : ramp::kGrass + 2 + n % 5);
        }
    // A few blades of brighter grass, placed by the variant.
    for (int blade = 0; blade < 6; ++blade) {
        const int x = noise(blade, variant, 200) % kTileSide;
        // y lies in 4 to 27, so a blade's tip at y - 3 stays inside the tile.
        const int y = 4 + noise(variant, blade, 300) % (kTileSide - 8);
        drawLine(tile, x, y, x + 1, y - 3, 1, ramp::kGrass + 7);
    }
    return tile;
}

Bitmap waterTile(int variant)
{
    Bitmap tile = blankTile();
    for (int y = 0; y < kTileSide; ++y)
        for (int x = 0; x < kTileSide; ++x) {
            // Waves that move one step per variant and wrap around the tile's edges.
            const int wave = (x + 2 * y + 8 * variant) % kTileSide;
            // Shades 2, 4 and 6 leave room for the noise's extra 1 within the eight-shade ramp.
            // The noise seed ignores the variant, so specks stay put while waves move.
            const int shade = wave < 4 ? 6 : wave < 10 ? 4 : 2;
            tile.at(x, y) = static_cast<std::uint8_t>(ramp::kWater + shade + (noise(x, y, 400) < 20 ? 1 : 0));
        }
    return tile;
}

} // namespace spritel::examples
