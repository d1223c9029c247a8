#pragma once

#include "core/bitmap.h"
#include "core/picture.h"

#include <cstddef>
#include <cstdint>

namespace spritel {

// Palette indices with fixed roles in a frame: the encoders run-code indices below
// kFirstColourIndex, so an opaque pixel must never take one of them.
inline constexpr std::uint8_t kTransparentIndex = 0;
inline constexpr std::uint8_t kShadowIndex = 4;
inline constexpr std::uint8_t kFirstColourIndex = 8;
inline constexpr std::size_t kColourEntryCount = 256 - kFirstColourIndex; // 248

// The conventional colours of the fixed-role entries, for a project that has no 8-bit frame to take
// them from: 0 (0,255,255) transparent, 1 (255,150,255), 2 (255,100,255), 3 (255,50,255),
// 4 (255,0,255) shadow, 5 (255,255,0) selection border, 6 (180,0,255), 7 (0,255,0); entries 8..255
// are zero.
Palette specialColours();

// How true-colour pixels become palette indices. Each pixel falls in the first class that holds:
//   1. alpha 0                                                    -> kTransparentIndex;
//   2. shadowFromAlpha, alpha below 255 and every one of red, green
//      and blue at most shadowMaxBrightness                       -> kShadowIndex;
//   3. alpha below opaqueAlpha                                    -> kTransparentIndex;
//   4. anything else is opaque: its red, green and blue (alpha ignored) go to the nearest palette
//      colour among entries kFirstColourIndex..255, by Euclidean distance in 0..255 RGB space
//      (the lowest index on a tie).
// So a render's soft edge keeps its stronger half, and a soft dark shadow under a creature becomes
// the shadow index instead of being dropped.
struct ColourMapping {
    bool dither = false;                   // Floyd-Steinberg error diffusion between opaque pixels
    bool shadowFromAlpha = false;          // dark see-through pixels become kShadowIndex
    std::uint8_t opaqueAlpha = 128;        // alpha from which a pixel is opaque (alpha 0 never is)
    std::uint8_t shadowMaxBrightness = 64; // brightest red, green or blue a shadow pixel may have
};

// How far the colours of the opaque pixels (class 4 above) moved, as Euclidean distance between
// the frame's red, green, blue and those of the chosen entry, in 0..255 units per channel (so at
// most 255 * sqrt(3), about 441.7). With dithering the distance is still measured from each
// pixel's own colour, not from the colour after the spread error was added.
struct MappingStats {
    double largestDistance = 0;
    double meanDistance = 0;         // 0 when there is no opaque pixel
    std::size_t opaquePixels = 0;
    std::size_t shadowPixels = 0;
    std::size_t transparentPixels = 0;
};

struct MappedFrame {
    Bitmap bitmap; // the frame's size, `palette` as its palette
    MappingStats stats;
};

// Maps a true-colour frame onto `palette` by the rules of `options`. A frame whose opaque colours
// all appear among entries kFirstColourIndex..255 maps exactly (every distance 0), dithered or not.
MappedFrame mapOntoPalette(const RgbaImage& frame, const Palette& palette, const ColourMapping& options = {});

// Which of the classes above a pixel falls in; the quantizer uses it too, so that only pixels that
// will be opaque take palette entries.
enum class PixelClass { Transparent, Shadow, Opaque };
PixelClass classifyPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha,
                         const ColourMapping& options);

} // namespace spritel
