#pragma once

#include "decode/def_comparison.h"

#include <string>

namespace spritel::cli {

// What `spritel diff` prints: "same" for files that do not differ, else a line per difference,
// each naming its part ("type code", "palette", "group 2", "group 1, frame 3") and the values of
// the first and the second file, "A / B". Pixel positions are on the canvas, from its top left.
std::string diffReportText(const DefComparison& comparison);

// The same as one JSON object: "same", then each part that differs with its "a" and "b" values
// (frame names as jsonNameString() writes them); parts that do not differ are null or empty.
std::string diffReportJson(const DefComparison& comparison, const std::string& nameA, const std::string& nameB);

} // namespace spritel::cli
