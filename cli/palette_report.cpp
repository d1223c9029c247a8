#include "cli/palette_report.h"

#include "core/file_io.h"

#include <cstdio>

namespace spritel::cli {

std::string mappingSummaryText(const MappingSummary& summary)
{
    char distances[96];
    std::snprintf(distances, sizeof distances, "colours moved by %.1f on average, %.1f at most", summary.meanDistance,
                  summary.largestDistance);
    return "mapped " + std::to_string(summary.frames) + (summary.frames == 1 ? " true-colour frame" : " true-colour frames")
           + " onto the palette: " + distances + " (RGB distance, 0-441)";
}

} // namespace spritel::cli
