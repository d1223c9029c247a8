#pragma once

#include "core/bitmap.h"

namespace spritel {

// Paints the creature shadow (index 4, when `shadow`) and then the one-pixel selection border
// (index 5, when `border`) into the picture, walking its stored rows bottom-up as the
// row-segment format's shadows have always been drawn.
void drawCreatureShadowAndBorder(Bitmap& bitmap, bool shadow, bool border);

} // namespace spritel
