#pragma once

#include "compile/frame_colours.h"
#include "preprocess/palette_check.h"

namespace spritel::cli {

// The palette report's lines (compile/frame_colours.h, preprocess/palette_check.h): the command
// line prints them as the web page shows them.
using spritel::mappingSummaryText;

} // namespace spritel::cli
