#pragma once

#include "core/bitmap.h"

namespace spritel::examples {

// The example creature: a mossy stone figure standing on the ground line of a 110 x 100 canvas.
inline constexpr int kCreatureWidth = 110;
inline constexpr int kCreatureHeight = 100;

enum class Animation { Walk, Stand, Hit, Attack, Death };

// Frame `frame` (from 0) of an animation.
Bitmap creatureFrame(Animation animation, int frame);

} // namespace spritel::examples
