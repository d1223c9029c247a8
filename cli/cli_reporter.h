#pragma once

#include "cli/console.h"
#include "compile/def_build.h"

#include <string>
#include <vector>

namespace spritel::cli {

// How a build talks to the command line: palette warnings as "spritel: warning:" lines, the
// answer to "go on after them?" given up front (--yes), and, when asked for, the progress line.
class CliReporter : public BuildReporter {
public:
    CliReporter(Console& console, bool showProgress, bool continueAfterWarnings);

    void progress(const BuildProgress& progress) override;
    void frameStarted(std::size_t number, std::size_t count, const std::string& entry) override;
    void paletteWarning(const PaletteMismatch& mismatch) override;
    bool continueAfterPaletteWarnings() override { return continueAfterWarnings_; }

    // Palette warnings go into `texts` instead of the error stream (--json).
    void collectWarnings(std::vector<std::string>* texts) { collected_ = texts; }

    // Takes the progress line off the screen, so that what follows starts on a clean line.
    void clear();

private:
    void draw();

    Console& console_;
    bool showProgress_;
    bool continueAfterWarnings_;
    bool drawn_ = false;
    std::vector<std::string>* collected_ = nullptr;
    int percent_ = 0; // of the list entries passed
    std::size_t frame_ = 0;
    std::size_t frameCount_ = 0;
    std::string entry_;
};

} // namespace spritel::cli
