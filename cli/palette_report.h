#pragma once

#include "compile/frame_colours.h"
#include "preprocess/palette_check.h"

#include <string>

namespace spritel::cli {

// A palette warning that an artist can act on: the file, its list position and the first
// differing palette entries, e.g. "art/b1.bmp (entry 4): another palette than the first frame's:
// colour 8 is #112233 instead of #102030, colour 9 is ... and 33 more".
std::string paletteMismatchText(const PaletteMismatch& mismatch);

// How far mapping true-colour frames onto the palette moved their colours, e.g. "mapped 12
// true-colour frames onto the palette: colours moved by 1.9 on average, 23.4 at most (RGB
// distance, 0-441)".
std::string mappingSummaryText(const MappingSummary& summary);

} // namespace spritel::cli
