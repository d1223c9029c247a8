#include "cli/palette_report.h"

#include "core/file_io.h"

#include <cstdio>

namespace spritel::cli {

namespace {

std::string hexColour(const PaletteEntry& entry)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", entry.red, entry.green, entry.blue);
    return text;
}

} // namespace

std::string paletteMismatchText(const PaletteMismatch& mismatch)
{
    std::string text = displayPath(mismatch.path) + " (entry " + std::to_string(mismatch.position)
                       + "): another palette than the first frame's";
    if (mismatch.differenceCount == 0)
        return text + " (only the bytes after the colours differ)";
    text += ":";
    for (std::size_t i = 0; i < mismatch.differences.size(); ++i) {
        const auto& d = mismatch.differences[i];
        text += (i == 0 ? " colour " : ", colour ") + std::to_string(d.index) + " is " + hexColour(d.found)
                + " instead of " + hexColour(d.expected);
    }
    if (mismatch.differenceCount > mismatch.differences.size())
        text += " and " + std::to_string(mismatch.differenceCount - mismatch.differences.size()) + " more";
    return text;
}

std::string mappingSummaryText(const MappingSummary& summary)
{
    char distances[96];
    std::snprintf(distances, sizeof distances, "colours moved by %.1f on average, %.1f at most", summary.meanDistance,
                  summary.largestDistance);
    return "mapped " + std::to_string(summary.frames) + (summary.frames == 1 ? " true-colour frame" : " true-colour frames")
           + " onto the palette: " + distances + " (RGB distance, 0-441)";
}

} // namespace spritel::cli
