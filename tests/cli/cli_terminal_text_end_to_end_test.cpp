// Names and lines from files never reach the terminal raw, and names a DefList line cannot hold
// are refused rather than written.
#include "core/bitmap.h"
#include "core/file_io.h"
#include "tests/cli/cli_test_project.h"
#include "tests/cli/run_program.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace spritel {
namespace {

// Clears the screen, then sets the window's title to "x".
const std::string kHostileName = "\x1b[2J\x1b]0;x\x07";

// What a terminal would obey: any control byte but the line ends of the output itself.
bool holdsControlBytes(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\n') || byte == 0x7f;
    });
}

class SpritelTerminalText : public testing::Test {
protected:
    test::ProgramRun spritel(const std::vector<std::string>& args) const
    {
        return test::runProgram(SPRITEL_BINARY, args, dir.path());
    }

    test::TempDir dir;
};

// A DEF whose one frame is named kHostileName: built from "zzzzzzzz.bmp", its name field
// ("zzzzzzzz.pcx", all 12 bytes) then overwritten.
TEST_F(SpritelTerminalText, ExtractShowsAHostileFrameNameEscaped)
{
    writeBitmap(dir / "zzzzzzzz.bmp", test::figure(1));
    ASSERT_EQ(spritel({"build", "--group", "0", "zzzzzzzz.bmp", "-o", "t.def", "-q"}).exitCode, 0);
    std::string def = test::readText(dir / "t.def");
    const std::size_t at = def.find("zzzzzzzz.pcx");
    ASSERT_NE(at, std::string::npos);
    def.replace(at, 12, kHostileName + std::string(12 - kHostileName.size(), '\0'));
    test::writeText(dir / "t.def", def);

    const auto run = spritel({"extract", "t.def", "-o", "out"});

    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(holdsControlBytes(run.out)) << run.out;
    EXPECT_NE(run.out.find("its name '\\x1B[2J\\x1B]0;x\\x07' does not come back"), std::string::npos) << run.out;
}

struct MessageCase {
    const char* what;
    std::vector<std::string> args;
    bool onOut; // the findings go to standard output
    std::string shown;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.what; }

class SpritelTerminalTextMessages : public SpritelTerminalText, public testing::WithParamInterface<MessageCase> {};

// A DefList line naming a missing frame file called kHostileName.
TEST_P(SpritelTerminalTextMessages, ShowADefListLineEscaped)
{
    const MessageCase& c = GetParam();
    test::writeText(dir / "p.h3l", kHostileName + ".bmp  0+\r\n");

    const auto run = spritel(c.args);

    EXPECT_EQ(run.exitCode, 1);
    const std::string& shown = c.onOut ? run.out : run.err;
    EXPECT_FALSE(holdsControlBytes(run.out + run.err)) << run.out << run.err;
    EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpritelTerminalTextMessages,
    testing::Values(
        MessageCase{"Check", {"check", "p.h3l"}, true, "frame '\\x1B[2J\\x1B]0;x\\x07.bmp': file not found"},
        MessageCase{"CheckJson", {"check", "p.h3l", "--json"}, true, "frame '\\u001b[2J\\u001b]0;x\\u0007.bmp'"},
        MessageCase{"Build", {"build", "p.h3l", "-o", "p.def"}, false,
                    "frame '\\x1B[2J\\x1B]0;x\\x07.bmp': file not found"},
        MessageCase{"BuildAGroupPattern", {"build", "--group", "0", kHostileName + ".bmp", "-o", "p.def"}, false,
                    "\\x1B[2J\\x1B]0;x\\x07.bmp"}),
    [](const auto& info) { return std::string(info.param.what); });

struct LineBreakCase {
    const char* what;
    std::string file;                // made in the folder before the run
    std::vector<std::string> args;
    std::string written;             // must not exist after the run
};

void PrintTo(const LineBreakCase& c, std::ostream* os) { *os << c.what; }

class SpritelLineBreaks : public SpritelTerminalText, public testing::WithParamInterface<LineBreakCase> {};

// A name with a line break would split its DefList line: the project would read back as other
// files. init and extract refuse it by name and write nothing.
TEST_P(SpritelLineBreaks, AreRefusedByName)
{
    const LineBreakCase& c = GetParam();
#ifdef _WIN32
    GTEST_SKIP() << "Windows file names cannot hold line breaks";
#endif
    if (c.file.ends_with(".def")) {
        writeBitmap(dir / "f.bmp", test::figure(1));
        ASSERT_EQ(spritel({"build", "--group", "0", "f.bmp", "-o", c.file, "-q"}).exitCode, 0);
    } else {
        fs::create_directories(dir / "art");
        writeBitmap(dir / ("art/" + c.file), test::figure(1));
    }

    const auto run = spritel(c.args);

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("holds a line break, which a DefList line cannot hold"), std::string::npos) << run.err;
    EXPECT_FALSE(holdsControlBytes(run.err)) << run.err;
    EXPECT_FALSE(fs::exists(dir / c.written));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpritelLineBreaks,
    testing::Values(LineBreakCase{"InitNewline", "a\nb.bmp", {"init", "-o", "p.h3l", "--group", "0", "art"}, "p.h3l"},
                    LineBreakCase{"InitCarriageReturn", "a\rb.bmp", {"init", "-o", "p.h3l", "--group", "0", "art"},
                                  "p.h3l"},
                    LineBreakCase{"ExtractNewline", "x\ny.def", {"extract", "x\ny.def", "-o", "out"}, "out"},
                    LineBreakCase{"ExtractCarriageReturn", "x\ry.def", {"extract", "x\ry.def", "-o", "out"}, "out"}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace spritel
