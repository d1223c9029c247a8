#pragma once

#include "cli/console.h"
#include "compile/def_build.h"

#include <string>

namespace spritel::cli {

// How a build talks to the command line: palette warnings as "spritel: warning:" lines, the
// answer to "go on after them?" given up front (--yes), and, when asked for, the progress line.
class CliReporter : public BuildReporter {
public:
    CliReporter(Console& console, bool showProgress, bool continueAfterWarnings);

    void gauge(int value) override;
    void frameStarted(std::size_t number, std::size_t count, const std::string& entry) override;
    void paletteWarning(const PaletteMismatch& mismatch) override;
    bool continueAfterPaletteWarnings() override { return continueAfterWarnings_; }

    // Takes the progress line off the screen, so that what follows starts on a clean line.
    void clear();

private:
    void draw();

    Console& console_;
    bool showProgress_;
    bool continueAfterWarnings_;
    bool drawn_ = false;
    int gauge_ = 0;
    std::size_t frame_ = 0;
    std::size_t frameCount_ = 0;
    std::string entry_;
};

} // namespace spritel::cli
