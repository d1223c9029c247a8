#pragma once

// One frame of an Aseprite sprite drawn on its canvas (core/aseprite_reader.h reads the sprite).

#include "core/aseprite_reader.h"
#include "core/picture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace spritel {

struct AsepriteFrame {
    // Indexed sprites: a Bitmap with the frame's palette; of the cels of drawn layers, the topmost
    // pixel that is not the transparent index wins (every pixel of a background layer counts), and
    // pixels that no cel covers hold the transparent index. Nothing is mixed or mapped again.
    // RGBA and greyscale sprites: an RgbaImage (grey v as v, v, v), the cels blended bottom to top
    // by normal blending, each pixel's alpha scaled by the cel's and the layer's opacity.
    Picture picture;
    // width x height bytes, top row first: 1 where a shadow layer has a pixel that is not
    // transparent, else 0. Empty when the sprite has no shadow layer.
    std::vector<std::uint8_t> shadowMask;
    // Whether a border layer has any pixel that is not transparent on this frame's canvas.
    bool border = false;
};

// Cels stand where their position puts them: pixels off the canvas are cut away. Cels are drawn
// in layer order moved by their z-index (layer + z-index, then z-index). Throws Error "<name>:
// frame F, byte B: cel of layer 'L' ..." when a cel's pixels do not inflate to exactly their size,
// F being the frame that stores them.
AsepriteFrame composeFrame(const AsepriteSprite& sprite, std::size_t frame);

} // namespace spritel
