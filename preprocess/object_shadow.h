#pragma once

#include "core/bitmap.h"

namespace spritel {

// Paints the slanted object shadow (index 4) into the picture.
void castObjectShadow(Bitmap& bitmap);

} // namespace spritel
