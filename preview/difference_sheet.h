#pragma once

#include "core/picture.h"
#include "decode/def_comparison.h"

#include <string>

namespace spritel {

// The frames of two DEF files whose pixels differ, a row each, drawn side by side: the frame of
// the first file, the frame of the second, and the second again faded with every differing pixel
// in red. Each shows the canvas area both boxes cover; index 0 is a light checkerboard. An empty
// image (0 x 0) when no frame's pixels differ. Throws Error, naming `name`, when the sheet would
// be larger than a picture may be.
RgbaImage differenceSheet(DefRecordReader& a, DefRecordReader& b, const DefComparison& comparison,
                          const std::string& name);

} // namespace spritel
