#pragma once

#include "core/bitmap.h"

namespace spritel {

// Paints the slanted object shadow (index 4) into the picture.
void showdowObjects(Bitmap& bitmap);

} // namespace spritel
