// `spritel init` and `spritel build --group`: projects from folders and globs, and `spritel ninja`.
#include "core/bitmap.h"
#include "core/file_io.h"
#include "core/output_file.h"
#include "deflist/deflist.h"
#include "tests/cli/cli_test_project.h"
#include "tests/cli/run_program.h"
#include "tests/support/aseprite_writer.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>

namespace fs = std::filesystem;

namespace spritel {
namespace {

// Frames whose names sort differently as text and as numbers, and a folder with a stray file.
class SpritelInit : public testing::Test {
protected:
    void SetUp() override
    {
        for (const int i : {1, 2, 10})
            writeBitmap(dir / ("walk" + std::to_string(i) + ".bmp"), test::figure(i));
        fs::create_directories(dir / "attack");
        writeBitmap(dir / "attack/a1.bmp", test::figure(3));
        writeBitmap(dir / "attack/a2.bmp", test::figure(4));
        test::writeText(dir / "attack/notes.txt", "not a frame");
        // Stays empty for the case of a folder without pictures.
        fs::create_directories(dir / "empty");

        // Three frames of one pixel; tag "walk" plays them there and back, "hit" is the last.
        test::AsepriteFields sprite;
        sprite.depth = 32;
        sprite.layers = {test::AseLayer{}};
        for (std::uint8_t f = 0; f < 3; ++f) {
            test::AseCel cel;
            // One pixel of four bytes, red, green, blue and alpha: the frames have red 0, 10 and
            // 20, all opaque.
            cel.pixels = {static_cast<std::uint8_t>(10 * f), 0, 0, 255};
            sprite.frames.push_back({100, {cel}, {}});
        }
        // The user data "group 4" gives the first tag its group number. The second tag has none
        // and takes its place in the list counted from 0, which is 1. The --tags case below
        // expects exactly these two numbers.
        sprite.tags = {{"walk", 0, 2, 2, 0, "group 4"}, {"hit", 2, 2, 0, 0, std::nullopt}};
        writeFileAtomically(dir / "hero.aseprite", test::buildAseprite(sprite));

        // A sheet of three 4 x 4 cells, the last empty; sheet data that lists the two drawn ones
        // right to left, under names whose order as text is the other way round.
        Bitmap sheet(12, 4);
        sheet.palette = test::greyPalette();
        // Pixel 0 lies in the first cell. Pixel 5 is column 5 of the top row, so it lies in the
        // second, which spans columns 4 to 7. The third cell stays all 0, and the grid case
        // expects it to be left out.
        sheet.pixels[0] = sheet.pixels[5] = 9;
        writeBitmap(dir / "sheet.bmp", sheet);
        // In file order "b" comes first, so the cells are cut at x 4 and then x 0. The tag runs
        // over the same two entries in reverse, giving x 0 and then x 4.
        test::writeText(dir / "sheet.json",
                        R"({"frames": {"b": {"frame": {"x": 4, "y": 0, "w": 4, "h": 4}},
                                       "a": {"frame": {"x": 0, "y": 0, "w": 4, "h": 4}}},
                            "meta": {"image": "sheet.bmp",
                                     "frameTags": [{"name": "run", "from": 0, "to": 1, "direction": "reverse"}]}})");
    }

    test::ProgramRun spritel(const std::vector<std::string>& args) const
    {
        return test::runProgram(SPRITEL_BINARY, args, dir.path());
    }

    // The frame lines of a DefList: what follows its 15-line settings block.
    std::string frameLines(const fs::path& file) const
    {
        const std::string text = test::readText(file);
        std::size_t at = 0;
        for (int line = 0; line < 15; ++line)
            at = text.find("\r\n", at) + 2;
        return text.substr(at);
    }

    test::TempDir dir;
};

struct GroupCase {
    const char* what;
    std::vector<std::string> args; // after "init -o OUT"
    int exitCode;
    std::string result; // the frame lines written, or a part of the error's first line
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of GroupCase. It
// makes a failing case print its description instead of raw bytes.
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.what; }

// Joins the fixture with the table, so each case gets its own fresh folder and cannot see a
// DefList written by another.
class SpritelInitGroups : public SpritelInit, public testing::WithParamInterface<GroupCase> {};

TEST_P(SpritelInitGroups, WriteTheFramesOrExplain)
{
    const GroupCase& c = GetParam();
    // The first argument is the output path. It is placed right after -o below and is also the
    // file to check afterwards.
    const fs::path out = c.args.front();
    std::vector<std::string> args{"init", "-o"};
    args.insert(args.end(), c.args.begin(), c.args.end());

    const auto run = spritel(args);

    ASSERT_EQ(run.exitCode, c.exitCode) << run.err;
    // A success must match the whole list of frames. A failure needs only a part of the first
    // error line, and must leave no DefList behind.
    if (c.exitCode == 0)
        EXPECT_EQ(frameLines(dir / out), c.result);
    else {
        EXPECT_NE(run.err.substr(0, run.err.find('\n')).find(c.result), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(dir / out));
    }
}

// A number with a plus ends its group: "walk10.bmp  0+" makes the frames up to there group 0.
// Playing the tag "walk" there and back gives frames 1, 2, 3, 2, without repeating either end.
// Exit code 2 stands for arguments that are wrong in themselves, such as group 256, and 1 for
// arguments that do not fit the files found.
INSTANTIATE_TEST_SUITE_P(
    Table, SpritelInitGroups,
    testing::Values(
        GroupCase{"a glob in natural order, a folder's pictures",
                  {"p.h3l", "--group", "0", "walk*.bmp", "--group", "2", "attack"},
                  0,
                  "walk1.bmp\r\nwalk2.bmp\r\nwalk10.bmp  0+\r\nattack/a1.bmp\r\nattack/a2.bmp  2+\r\n"},
        GroupCase{"groups in the order given, patterns too",
                  {"p.h3l", "--group", "5", "attack/", "walk1*.bmp", "--group", "1", "walk2.bmp"},
                  0,
                  "attack/a1.bmp\r\nattack/a2.bmp\r\nwalk1.bmp\r\nwalk10.bmp  5+\r\nwalk2.bmp  1+\r\n"},
        GroupCase{"paths as the DefList's folder sees them",
                  {"sub/p.h3l", "--group", "255", "walk1*"},
                  0,
                  "../walk1.bmp\r\n../walk10.bmp  255+\r\n"},
        GroupCase{"a glob that matches nothing", {"p.h3l", "--group", "0", "walk*.bmp", "--group", "1", "run*.bmp"},
                  1, "spritel: error: 'run*.bmp' (group 1) matches no .bmp or .png file"},
        GroupCase{"a folder without pictures", {"p.h3l", "--group", "0", "empty"}, 1,
                  "folder 'empty' (group 0) holds no .bmp or .png file"},
        GroupCase{"a missing file", {"p.h3l", "--group", "0", "walk3.bmp"}, 1, "'walk3.bmp' (group 0): no such file"},
        GroupCase{"a group number past 255", {"p.h3l", "--group", "256", "walk1.bmp"}, 2,
                  "spritel init: --group: group number '256' is not a whole number from 0 to 255"},
        GroupCase{"a group without patterns", {"p.h3l", "--group", "3"}, 2, "spritel init: --group: "},
        GroupCase{"every frame of an Aseprite file", {"p.h3l", "--group", "0", "hero.aseprite"}, 0,
                  "hero.aseprite#1\r\nhero.aseprite#2\r\nhero.aseprite#3  0+\r\n"},
        GroupCase{"one tag's frames in playing order", {"p.h3l", "--group", "1", "hero.aseprite:walk"}, 0,
                  "hero.aseprite#1\r\nhero.aseprite#2\r\nhero.aseprite#3\r\nhero.aseprite#2  1+\r\n"},
        GroupCase{"a group per tag, numbered by user data or place", {"p.h3l", "--tags", "hero.aseprite"}, 0,
                  "hero.aseprite#1\r\nhero.aseprite#2\r\nhero.aseprite#3\r\nhero.aseprite#2  4+\r\n"
                  "hero.aseprite#3  1+\r\n"},
        GroupCase{"a tag that is not there", {"p.h3l", "--group", "1", "hero.aseprite:run"}, 1,
                  "hero.aseprite: no tag is named 'run'"},
        GroupCase{"a sheet cut by a grid", {"p.h3l", "--group", "0", "sheet.bmp", "--grid", "4x4"}, 0,
                  "sheet.bmp#0,0,4,4\r\nsheet.bmp#4,0,4,4  0+\r\n"},
        GroupCase{"a sheet cut by its data, in the file's order",
                  {"p.h3l", "--group", "0", "sheet.bmp", "--sheet-data", "sheet.json"}, 0,
                  "sheet.bmp#4,0,4,4\r\nsheet.bmp#0,0,4,4  0+\r\n"},
        GroupCase{"a sheet data tag", {"p.h3l", "--group", "2", "sheet.bmp:run", "--sheet-data", "sheet.json"}, 0,
                  "sheet.bmp#0,0,4,4\r\nsheet.bmp#4,0,4,4  2+\r\n"},
        GroupCase{"a grid on an Aseprite file", {"p.h3l", "--group", "0", "hero.aseprite", "--grid", "1x1"}, 1,
                  "hero.aseprite: is an Aseprite file, whose frames are its own"},
        GroupCase{"sheet data that is no JSON", {"p.h3l", "--group", "0", "sheet.bmp", "--sheet-data", "walk1.bmp"}, 1,
                  "walk1.bmp: is not JSON sheet data"},
        GroupCase{"--tags with --group", {"p.h3l", "--tags", "hero.aseprite", "--group", "0", "walk1.bmp"}, 2,
                  "--tags: makes every group itself"}));

TEST_F(SpritelInit, KeepsAnExistingDefListUnlessForced)
{
    test::writeText(dir / "p.h3l", "old");
    const std::vector<std::string> args{"init", "-o", "p.h3l", "--group", "0", "walk1.bmp"};

    const auto refused = spritel(args);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "spritel: error: p.h3l already exists; --force replaces it\n");
    EXPECT_EQ(test::readText(dir / "p.h3l"), "old");

    // Same arguments plus the flag, so nothing but --force can explain the different outcome.
    auto forced = args;
    forced.push_back("--force");
    ASSERT_EQ(spritel(forced).exitCode, 0);
    EXPECT_EQ(frameLines(dir / "p.h3l"), "walk1.bmp  0+\r\n");
    // The full listing shows that neither run left a temporary file. It is sorted as text, which
    // puts walk10.bmp before walk2.bmp, unlike the frames in a project.
    EXPECT_EQ(dir.fileNames(), (std::vector<std::string>{"attack", "empty", "hero.aseprite", "p.h3l", "sheet.bmp",
                                                         "sheet.json", "walk1.bmp", "walk10.bmp", "walk2.bmp"}));
}

// The settings go into the block as `build` would apply them; building the written project gives
// the same DEF as building from the same groups directly.
TEST_F(SpritelInit, InitThenBuildEqualsBuildWithGroups)
{
    // Both commands get the same group arguments, so the two DEFs can differ only through the
    // project in between.
    const std::vector<std::string> groups{"--group", "0", "walk*.bmp", "--group", "2", "attack/"};
    // The folder "mod" does not exist yet; init has to make it.
    std::vector<std::string> init{"init", "-o", "mod/walk.h3l", "--def-type", "creature", "--shadow"};
    init.insert(init.end(), groups.begin(), groups.end());
    const auto written = spritel(init);
    ASSERT_EQ(written.exitCode, 0) << written.err;
    // Three walk pictures and two from the attack folder; notes.txt is not counted.
    EXPECT_EQ(written.out, "wrote mod/walk.h3l: 2 groups, 5 frames\n");

    // Reads the block back with the program's own reader, so the checks are on values and not on
    // the layout of the text.
    const auto settings = readDefList(dir / "mod/walk.h3l").content.settings;
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->defType, 7);
    EXPECT_EQ(settings->creatureType, 14) << "the numbers as given";
    EXPECT_TRUE(settings->shadow);
    EXPECT_EQ(settings->defPath, "walk.def");

    // No -o here: the output path comes from the settings block. It says "walk.def" and is taken
    // from the project's folder, so the file appears as mod/walk.def.
    ASSERT_EQ(spritel({"build", "mod/walk.h3l", "-q"}).exitCode, 0);
    // Names the type by its code 0x42 where init used the word "creature". The byte comparison at
    // the end holds only if both lead to the same type.
    std::vector<std::string> build{"build", "-o", "direct.def", "--def-type", "0x42", "--shadow", "-q"};
    build.insert(build.end(), groups.begin(), groups.end());
    const auto direct = spritel(build);
    ASSERT_EQ(direct.exitCode, 0) << direct.err;
    EXPECT_EQ(readFile(dir / "direct.def"), readFile(dir / "mod/walk.def"));
}

// Without -o the DEF is named after the folder the frames are in; a project and --group together
// are refused.
TEST_F(SpritelInit, BuildWithGroupsNamesItsOutputAndTakesNoProject)
{
    const auto noOutput = spritel({"build", "--group", "0", "walk1.bmp", "-q"});
    EXPECT_EQ(noOutput.exitCode, 0) << noOutput.err;
    // The picture lies directly in the test's folder, so that folder's own name, which differs
    // from run to run, becomes the file name.
    EXPECT_TRUE(fs::exists(dir / (dir.path().filename().string() + ".def")));
    // No p.h3l exists in this test. The expected error is still about --group, so the clash of
    // arguments is reported ahead of the missing project.
    const auto both = spritel({"build", "p.h3l", "-o", "x.def", "--group", "0", "walk1.bmp"});
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_TRUE(both.err.starts_with("spritel build: --group: builds without a project")) << both.err;
}

// A mod of two projects through real ninja: built once, then nothing to do, then only the
// project whose picture changed.
TEST_F(SpritelInit, NinjaBuildsAWholeModAndOnlyWhatChanged)
{
    SPRITEL_NEEDS_PROGRAM("ninja", "ninja-build");
    // The glob is read from the folder the program runs in, not from the project's folder. The
    // blank in "knight one" is there to test the escaping in build.ninja.
    ASSERT_EQ(spritel({"init", "-o", "mod/knight one/knight.h3l", "--group", "0", "walk*.bmp"}).exitCode, 0);
    // These paths start from "mod", where the file lies. With no settings block there is no output
    // path either, so the DEF is named after the project: ghost.def.
    test::writeText(dir / "mod/ghost.h3l", "../attack/a1.bmp\r\n../attack/a2.bmp  0+\r\n"); // no settings block

    const auto written = spritel({"ninja", "mod", "-o", "build.ninja"});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.out, "wrote build.ninja: 2 projects\n");
    const std::string ninjaFile = test::readText(dir / "build.ninja");
    // The build line names the project alone as input, not its pictures. Blanks in paths are
    // written as a dollar sign and a blank, as ninja requires.
    EXPECT_NE(ninjaFile.find("build mod/ghost.def: def mod/ghost.h3l\n"), std::string::npos) << ninjaFile;
    EXPECT_NE(ninjaFile.find("build mod/knight$ one/knight.def: def mod/knight$ one/knight.h3l\n"), std::string::npos);
    EXPECT_NE(ninjaFile.find("default mod/ghost.def mod/knight$ one/knight.def\n"), std::string::npos);

    const auto ninja = [&] { return test::runProgram("ninja", {}, dir.path()); };
    const auto first = ninja();
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    // Ninja counts finished steps out of all steps, so this shows that both projects were built.
    EXPECT_NE(first.out.find("[2/2]"), std::string::npos) << first.out;
    EXPECT_TRUE(fs::exists(dir / "mod/ghost.def"));
    EXPECT_TRUE(fs::exists(dir / "mod/knight one/knight.def"));

    EXPECT_NE(ninja().out.find("no work to do"), std::string::npos);

    // Only ghost.h3l uses this picture. As build.ninja does not name it, ninja can know of it only
    // from what the first build recorded. The hour ahead makes it newer than the DEF just built.
    fs::last_write_time(dir / "attack/a2.bmp", fs::file_time_type::clock::now() + std::chrono::hours(1));
    const auto again = ninja();
    // One step of one: the knight project, whose pictures did not change, is not built again.
    EXPECT_NE(again.out.find("[1/1] DEF mod/ghost.def"), std::string::npos) << again.out;
}

} // namespace
} // namespace spritel
