// `spritel ninja` with folder and file names that Ninja, its dependency reading or the shell
// would take apart: built once, then nothing to do, then only what changed.
#include "core/bitmap.h"
#include "core/file_io.h"
#include "tests/cli/cli_test_project.h"
#include "tests/cli/run_program.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>

namespace fs = std::filesystem;

namespace spritel {
namespace {

struct NameCase {
    const char* what;
    std::string folder; // the project's folder under the searched one
    std::string frame;  // the frame's file name in it
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

class SpritelNinjaNames : public testing::TestWithParam<NameCase> {
protected:
    test::ProgramRun spritel(const std::vector<std::string>& args, const fs::path& cwd) const
    {
        return test::runProgram(SPRITEL_BINARY, args, cwd);
    }
    test::ProgramRun ninja() const { return test::runProgram("ninja", {}, dir.path()); }

    test::TempDir dir;
};

TEST_P(SpritelNinjaNames, BuildOnceThenNothingToDo)
{
    SPRITEL_NEEDS_PROGRAM("ninja", "ninja-build");
    const NameCase& c = GetParam();
    const fs::path folder = dir / ("mod/" + c.folder);
    fs::create_directories(folder);
    writeBitmap(folder / pathFromText(c.frame), test::figure(1));
    const auto init = spritel({"init", "-o", "p.h3l", "--group", "0", "./" + c.frame, "-q"}, folder);
    ASSERT_EQ(init.exitCode, 0) << init.err;
    const auto written = spritel({"ninja", "mod", "-o", "build.ninja", "-q"}, dir.path());
    ASSERT_EQ(written.exitCode, 0) << written.err;

    const auto first = ninja();
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    EXPECT_TRUE(fs::exists(folder / "p.def"));
    const auto second = ninja();
    EXPECT_NE(second.out.find("no work to do"), std::string::npos) << second.out;

    fs::last_write_time(folder / pathFromText(c.frame), fs::file_time_type::clock::now() + std::chrono::hours(1));
    const auto third = ninja();
    EXPECT_NE(third.out.find("[1/1] DEF"), std::string::npos) << third.out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpritelNinjaNames,
    testing::Values(NameCase{"Quotes", "it's \"x\"", "a'b\"c.bmp"},
                    NameCase{"Semicolon", "a;b", "c;d.bmp"},
                    NameCase{"Backtick", "a`b", "c`touch x`.bmp"},
                    NameCase{"Dollar", "a$b", "$HOME.bmp"},
                    NameCase{"Colon", "a:b", "c:d.bmp"},
                    NameCase{"Blanks", "a b", "c  d .bmp"},
                    NameCase{"ShellAndMakeSigns", "a&b", "*?<>^#%.bmp"},
                    NameCase{"TabInAFrameName", "plain", "a\tb.bmp"},
                    NameCase{"LeadingDash", "-o", "-q.bmp"}),
    [](const auto& info) { return std::string(info.param.what); });

// A folder whose name starts with "-" as the searched folder itself: its paths start the build's
// command line, where they must not read as options.
TEST(SpritelNinja, ProjectPathStartingWithADashIsNoOption)
{
    SPRITEL_NEEDS_PROGRAM("ninja", "ninja-build");
    test::TempDir dir;
    fs::create_directories(dir / "-mod");
    writeBitmap(dir / "-mod/a.bmp", test::figure(1));
    ASSERT_EQ(test::runProgram(SPRITEL_BINARY, {"init", "-o", "-p.h3l", "--group", "0", "a.bmp", "-q"},
                               dir / "-mod").exitCode, 0);
    ASSERT_EQ(test::runProgram(SPRITEL_BINARY, {"ninja", "./-mod", "-o", "build.ninja"}, dir.path()).exitCode, 0);
    const auto first = test::runProgram("ninja", {}, dir.path());
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    EXPECT_TRUE(fs::exists(dir / "-mod/-p.def"));
    EXPECT_NE(test::runProgram("ninja", {}, dir.path()).out.find("no work to do"), std::string::npos);
}

struct RefusedCase {
    const char* what;
    std::string folder;
    std::string message; // in the error
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

class SpritelNinjaRefuses : public testing::TestWithParam<RefusedCase> {};

// Names a Ninja file cannot hold: the project is named and no Ninja file is written.
TEST_P(SpritelNinjaRefuses, NamesTheProjectAndWritesNothing)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows file names cannot hold these characters";
#endif
    const RefusedCase& c = GetParam();
    test::TempDir dir;
    fs::create_directories(dir / ("mod/" + c.folder));
    writeBitmap(dir / ("mod/" + c.folder + "/a.bmp"), test::figure(1));
    ASSERT_EQ(test::runProgram(SPRITEL_BINARY, {"init", "-o", "p.h3l", "--group", "0", "a.bmp", "-q"},
                               dir / ("mod/" + c.folder)).exitCode, 0);

    const auto run = test::runProgram(SPRITEL_BINARY, {"ninja", "mod", "-o", "build.ninja"}, dir.path());

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("p.h3l: the path 'mod/" + c.message), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "build.ninja"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpritelNinjaRefuses,
    testing::Values(RefusedCase{"Newline", "a\nb", "a\\x0Ab/p.h3l' holds a line break or '|'"},
                    RefusedCase{"CarriageReturn", "a\rb", "a\\x0Db/p.h3l' holds a line break or '|'"},
                    RefusedCase{"Bar", "a|b", "a|b/p.h3l' holds a line break or '|'"}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace spritel
