#pragma once

// The shadow and border walks as they were before the word-wise scans; tests only, to check the
// fast ones against.

#include "core/bitmap.h"

namespace spritel::reference {

void drawCreatureShadowAndBorder(Bitmap& bitmap, bool shadow, bool border);
void castObjectShadow(Bitmap& bitmap);

} // namespace spritel::reference
