#pragma once

#include "core/bitmap.h"
#include "core/bytes.h"

namespace spritel {

// Format 0: a 32 x 32 bitmap as 1,024 indices, top row first. Any other size is an Error
// naming `frameName` and the size.
Bytes encodeRawFrame(const Bitmap& bitmap, const std::string& frameName);

} // namespace spritel
