// The depfile of `spritel build --depfile`, as make and Ninja read it.
#include "core/bitmap.h"
#include "core/frame_list.h"
#include "tests/cli/cli_test_project.h"
#include "tests/cli/run_program.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>

namespace fs = std::filesystem;

namespace spritel {
namespace {

// Builds a small project with the real program and checks its depfile twice: as exact text, and
// through make and ninja deciding whether to build again. Before each test the fixture writes
// three bitmaps and a project into a fresh folder. Programs start in that folder, so the relative
// paths in the depfile, the Makefile and build.ninja all mean the same files. The failure tests
// check that no new output appears and that an old DEF survives.
const std::string S = kSeparatorText;

// A project in a folder whose name holds a blank, built from the folder above it.
class SpritelDepfile : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(art());
        for (int i = 0; i < 3; ++i)
            writeBitmap(art() / ("f" + std::to_string(i) + ".bmp"), test::figure(i));
        // f0 twice: listed once.
        test::writeText(art() / "proj.h3l", test::defListText({"f0.bmp", "f1.bmp", S, "f2.bmp", "f0.bmp", S}, std::nullopt));
    }

    fs::path art() const { return dir / "my art"; }

    test::ProgramRun run(const std::string& program, const std::vector<std::string>& args) const
    {
        return test::runProgram(program, args, dir.path());
    }

    // Makes `file` newer than anything built so far.
    void touchLater(const fs::path& file) const
    {
        // An hour ahead rules out a tie with an output built in the same clock tick. The file also
        // stays newer than later builds, so a test cannot expect "up to date" again while it is
        // still an input.
        fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::hours(1));
    }

    test::TempDir dir;
};

TEST_F(SpritelDepfile, ListsTheProjectAndEveryBitmapWithBlanksEscaped)
{
    const auto built = run(SPRITEL_BINARY, {"build", "my art/proj.h3l", "-o", "out.def", "--depfile", "out.d", "-q"});
    ASSERT_EQ(built.exitCode, 0) << built.err;
    EXPECT_EQ(test::readText(dir / "out.d"),
              "out.def: \\\n  my\\ art/proj.h3l \\\n  my\\ art/f0.bmp \\\n  my\\ art/f1.bmp \\\n  my\\ art/f2.bmp\n"
              "\nmy\\ art/proj.h3l:\n\nmy\\ art/f0.bmp:\n\nmy\\ art/f1.bmp:\n\nmy\\ art/f2.bmp:\n");
}

TEST_F(SpritelDepfile, NoDepfileWhenTheBuildFails)
{
    fs::remove(art() / "f2.bmp");
    const auto failed = run(SPRITEL_BINARY, {"build", "my art/proj.h3l", "-o", "out.def", "--depfile", "out.d"});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_FALSE(fs::exists(dir / "out.d"));
    EXPECT_FALSE(fs::exists(dir / "out.def"));
}

// The DEF and its depfile change together: a depfile that cannot be written keeps the DEF as it was.
TEST_F(SpritelDepfile, DepfileInAMissingFolderLeavesTheOldDef)
{
    test::writeText(dir / "out.def", "old content");
    const auto failed = run(SPRITEL_BINARY, {"build", "my art/proj.h3l", "-o", "out.def", "--depfile", "no/out.d"});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.err.find("no/out.d"), std::string::npos) << failed.err;
    EXPECT_EQ(test::readText(dir / "out.def"), "old content");
    EXPECT_EQ(dir.fileNames(), (std::vector<std::string>{"my art", "out.def"})) << "no temporary file left";
}

TEST_F(SpritelDepfile, MakeRebuildsOnlyWhenAnInputChanged)
{
    SPRITEL_NEEDS_PROGRAM("make", "make");
    // The rule names no inputs itself, so make learns them from out.d alone. The dash before
    // include lets the first run pass while out.d does not exist yet. The single quotes keep the
    // blank in the folder name from splitting the argument in the shell.
    test::writeText(dir / "Makefile", "out.def:\n\t'" + std::string(SPRITEL_BINARY)
                                          + "' build 'my art/proj.h3l' -o out.def --depfile out.d -q\n-include out.d\n");
    ASSERT_EQ(run("make", {"-s"}).exitCode, 0);
    ASSERT_TRUE(fs::exists(dir / "out.d"));

    // With -q make runs nothing and answers by exit code: 0 for up to date, 1 for a rebuild
    // needed.
    EXPECT_EQ(run("make", {"-q", "out.def"}).exitCode, 0) << "up to date after the build";
    touchLater(art() / "f2.bmp");
    EXPECT_EQ(run("make", {"-q", "out.def"}).exitCode, 1) << "a bitmap changed";

    // A frame leaves the project and its file goes: make rebuilds instead of stopping.
    test::writeText(art() / "proj.h3l", test::defListText({"f0.bmp", "f1.bmp", S}, std::nullopt));
    // The out.d of the first build still names f2.bmp. Its empty rule there makes make count the
    // missing file as changed; without that rule make would stop with no way to make it.
    fs::remove(art() / "f2.bmp");
    const auto rebuilt = run("make", {"-s"});
    EXPECT_EQ(rebuilt.exitCode, 0) << rebuilt.err;
}

TEST_F(SpritelDepfile, NinjaRebuildsOnlyWhenAnInputChanged)
{
    SPRITEL_NEEDS_PROGRAM("ninja", "ninja-build");
    // $out becomes out.def, so the depfile here is out.def.d. With deps = gcc ninja takes the
    // inputs into its own log after the build.
    test::writeText(dir / "build.ninja", "rule def\n  command = '" + std::string(SPRITEL_BINARY)
                                             + "' build 'my art/proj.h3l' -o $out --depfile $out.d -q\n"
                                               "  depfile = $out.d\n  deps = gcc\nbuild out.def: def\n");
    ASSERT_EQ(run("ninja", {}).exitCode, 0);

    EXPECT_NE(run("ninja", {}).out.find("no work to do"), std::string::npos);
    touchLater(art() / "f1.bmp");
    // The dry run with -n lists the work without doing it.
    EXPECT_EQ(run("ninja", {"-n"}).out.find("no work to do"), std::string::npos) << "a bitmap changed";
}

} // namespace
} // namespace spritel
