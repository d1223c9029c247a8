/*
 * Checks the progress display in two layers: the text of one line, then the reporter that draws
 * and erases it. The reporter writes to string streams, so the tests compare the exact bytes a
 * terminal would get, control codes included.
 */
#include "cli/cli_reporter.h"
#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace spritel::cli {
namespace {

TEST(ProgressLine, BarPercentAndFrame)
{
    // The bar has 24 cells, so 50 percent fills 12.
    EXPECT_EQ(progressLine(50, 3, 12, "art/walk3.bmp", 80),
              "[############............]  50%  frame 3/12 art/walk3.bmp");
    EXPECT_EQ(progressLine(0, 0, 0, "", 80), "[........................]   0%");
    EXPECT_EQ(progressLine(100, 0, 0, "", 80), "[########################] 100%");
}

TEST(ProgressLine, NeverWiderThanTheTerminal)
{
    // One column stays free: width 60 gives 59 characters, and width 1 leaves none.
    const std::string line = progressLine(40, 7, 9, std::string(200, 'x'), 60);
    EXPECT_EQ(line.size(), 59u);
    EXPECT_TRUE(progressLine(40, 7, 9, "x", 1).empty());
}

struct ReporterRun {
    std::string out;
    std::string err;
};

const std::string kWarning = "spritel: warning: art/a.bmp (entry 2): another palette than the first frame's: "
                             "colour 8 is #060504 instead of #030201 and 2 more\n";

ReporterRun report(bool terminal, bool showProgress)
{
    std::ostringstream out, err;
    Console console{out, err, terminal, 60};
    CliReporter reporter(console, showProgress, false);
    reporter.progress({BuildPhase::Prepared, 0, 4});
    reporter.frameStarted(1, 2, "a.bmp");
    // Three colours differ in all and one is listed, hence "and 2 more". Colours print third byte
    // first: {4, 5, 6} is #060504.
    reporter.paletteWarning(PaletteMismatch{2, "a.bmp", {"art/a.bmp", {}, {}}, {{8, {1, 2, 3, 0}, {4, 5, 6, 0}}}, 3});
    reporter.progress({BuildPhase::Encoding, 3, 4});
    reporter.progress({BuildPhase::Finished, 4, 4});
    return {out.str(), err.str()};
}

TEST(CliReporter, DrawsOneLineThatItTakesAwayForWarningsAndAtTheEnd)
{
    const auto run = report(true, true);
    const std::string erase = "\r\x1b[K";
    // The warning takes the line away, and the next progress call draws it again at 3 of 4, 75
    // percent, with the frame it remembered. Finishing only erases.
    EXPECT_EQ(run.err, erase + progressLine(0, 0, 0, "", 60) + erase + progressLine(0, 1, 2, "a.bmp", 60) + erase
                           + kWarning + erase
                           + progressLine(75, 1, 2, "a.bmp", 60) + erase);
    EXPECT_EQ(run.out, "");
}

TEST(CliReporter, WithoutProgressOnlyWarnings)
{
    EXPECT_EQ(report(false, false).err, kWarning);
}

} // namespace
} // namespace spritel::cli
