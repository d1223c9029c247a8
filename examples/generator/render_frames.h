#pragma once

#include "core/picture.h"

namespace spritel::examples {

inline constexpr int kRenderFrames = 8;
inline constexpr int kRenderSide = 48;

// Frame `frame` of a rendered bouncing ball, as a 3D tool exports it: true colour with soft,
// half-transparent edges and a soft dark shadow on the ground.
RgbaImage ballFrame(int frame);

} // namespace spritel::examples
