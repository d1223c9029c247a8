/*
 * Builds the single report line that tells how far the colours of true-colour frames moved when
 * mapped onto a palette.
 */
#include "cli/palette_report.h"

#include "core/ascii_text.h"
#include "core/file_io.h"

#include <cstdio>

namespace spritel::cli {

std::string mappingSummaryText(const MappingSummary& summary)
{
    char distances[96];
    std::snprintf(distances, sizeof distances, "colours moved by %.1f on average, %.1f at most", summary.meanDistance,
                  summary.largestDistance);
    // 441 is the distance from black to white: the square root of 3 * 255 * 255, rounded down.
    return "mapped " + counted(summary.frames, "true-colour frame", "true-colour frames") + " onto the palette: "
           + distances + " (RGB distance, 0-441)";
}

} // namespace spritel::cli
