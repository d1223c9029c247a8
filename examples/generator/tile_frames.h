#pragma once

#include "core/bitmap.h"

namespace spritel::examples {

inline constexpr int kTileSide = 32;

// Terrain tiles of 32 x 32 pixels that join without seams: variant 0 to 3 of each kind.
Bitmap grassTile(int variant);
Bitmap waterTile(int variant);

} // namespace spritel::examples
