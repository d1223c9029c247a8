#pragma once

#include "compile/def_build.h"

#include <vector>

namespace spritel::ui {

// The gauge's values for a step of the build: 1 once checked, 5 while the first frame is read,
// 10, 12 and 15 once it is, then a step per list entry (2 for lists under 80 entries, else 1),
// 10 more once every record is in, three steps of 10 once the files are in place, 100 and, at
// rest, 0. Values above 100 show as 100.
std::vector<int> gaugeValues(const BuildProgress& progress);

} // namespace spritel::ui
