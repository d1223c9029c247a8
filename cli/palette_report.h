#pragma once

#include "compile/frame_colours.h"
#include "preprocess/palette_check.h"

#include <string>

namespace spritel::cli {

// How far mapping true-colour frames onto the palette moved their colours, e.g. "mapped 12
// true-colour frames onto the palette: colours moved by 1.9 on average, 23.4 at most (RGB
// distance, 0-441)".
std::string mappingSummaryText(const MappingSummary& summary);

} // namespace spritel::cli
