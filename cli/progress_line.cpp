/*
 * Builds the text of a build's progress line from plain values; drawing it is left to the caller.
 */
#include "cli/progress_line.h"

#include <algorithm>

namespace spritel::cli {

namespace {

constexpr int kBarWidth = 24;

} // namespace

std::string progressLine(int done, std::size_t frame, std::size_t frameCount, std::string_view entry,
                         std::size_t columns)
{
    const int percent = std::clamp(done, 0, 100);
    // Whole-number division rounds down: 50 fills 12 of the 24 places and 99 fills 23, so the bar
    // is full only at 100.
    const int filled = percent * kBarWidth / 100;
    std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#')
        + std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] ";
    const std::string number = std::to_string(percent);
    // Clamping keeps the number at three digits or fewer; a longer one would make this unsigned
    // subtraction wrap.
    line += std::string(3 - number.size(), ' ') + number + "%";
    if (frameCount > 0)
        line += "  frame " + std::to_string(frame) + "/" + std::to_string(frameCount) + " " + std::string(entry);

    const std::size_t room = columns > 1 ? columns - 1 : 0;
    if (line.size() > room)
        line.resize(room);
    return line;
}

} // namespace spritel::cli
