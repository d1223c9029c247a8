/*
 * Turns a build step into the values the gauge runs through, in order, computed from the step
 * alone with no state kept between calls.
 */
#include "ui/build_gauge.h"

namespace spritel::ui {

namespace {

int entriesPassed(std::size_t done, std::size_t count)
{
    // With 30 entries: 75 after the last, 85 once encoded, then 95, 105, 115, 100, 0.
    const int step = count < 80 ? 2 : 1;
    return 15 + static_cast<int>(done) * step;
}

} // namespace

std::vector<int> gaugeValues(const BuildProgress& progress)
{
    switch (progress.phase) {
    case BuildPhase::Checked:
        return {1};
    case BuildPhase::Reading:
        return {5};
    case BuildPhase::Prepared:
        return {10, 12, 15};
    case BuildPhase::Encoding:
        return {entriesPassed(progress.entriesDone, progress.entryCount)};
    case BuildPhase::Encoded:
        return {entriesPassed(progress.entryCount, progress.entryCount) + 10};
    case BuildPhase::Finished: {
        const int encoded = entriesPassed(progress.entryCount, progress.entryCount) + 10;
        return {encoded + 10, encoded + 20, encoded + 30, 100, 0};
    }
    }
    // Reached only by a phase outside the cases above: no values.
    return {};
}

} // namespace spritel::ui
