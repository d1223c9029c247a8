/*
 * Shows a build's progress and palette warnings on the error stream. The build's calls update the
 * stored percentage and frame, and draw() repaints one line from both. drawn_ records whether that
 * line is on screen, so that clear() erases it before other text is written.
 */
#include "cli/cli_reporter.h"

#include "cli/diagnostics.h"
#include "cli/palette_report.h"
#include "cli/progress_line.h"
#include "core/printable_text.h"

namespace spritel::cli {

namespace {

// Carriage return, then the ANSI sequence that erases to the end of the line.
constexpr const char* kEraseLine = "\r\x1b[K";

} // namespace

CliReporter::CliReporter(Console& console, bool showProgress, bool continueAfterWarnings)
    : console_(console), showProgress_(showProgress), continueAfterWarnings_(continueAfterWarnings)
{
}

void CliReporter::progress(const BuildProgress& progress)
{
    if (progress.phase == BuildPhase::Finished) {
        clear();
        return;
    }
    // Multiplying first keeps the integer division useful: 3 of 8 entries give 300 / 8 = 37. An
    // empty list would divide by zero.
    percent_ = progress.entryCount == 0 ? 0 : static_cast<int>(progress.entriesDone * 100 / progress.entryCount);
    draw();
}

void CliReporter::frameStarted(std::size_t number, std::size_t count, const std::string& entry)
{
    frame_ = number;
    frameCount_ = count;
    entry_ = terminalText(entry);
    draw();
}

void CliReporter::paletteWarning(const PaletteMismatch& mismatch)
{
    // Collected texts are stored as they are; terminalText() is applied only to what is printed.
    if (collected_) {
        collected_->push_back(paletteMismatchText(mismatch));
        return;
    }
    clear();
    console_.err << diagnosticPrefix(Severity::Warning, console_.errColour) << terminalText(paletteMismatchText(mismatch))
                 << '\n';
}

void CliReporter::clear()
{
    if (!drawn_)
        return;
    console_.err << kEraseLine << std::flush;
    drawn_ = false;
}

void CliReporter::draw()
{
    if (!showProgress_)
        return;
    console_.err << kEraseLine << progressLine(percent_, frame_, frameCount_, entry_, console_.columns) << std::flush;
    drawn_ = true;
}

} // namespace spritel::cli
