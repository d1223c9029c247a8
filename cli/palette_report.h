#pragma once

#include "preprocess/palette_check.h"

#include <string>

namespace spritel::cli {

// A palette warning that an artist can act on: the file, its list position and the first
// differing palette entries, e.g. "art/b1.bmp (entry 4): another palette than the first frame's:
// colour 8 is #112233 instead of #102030, colour 9 is ... and 33 more".
std::string paletteMismatchText(const PaletteMismatch& mismatch);

} // namespace spritel::cli
