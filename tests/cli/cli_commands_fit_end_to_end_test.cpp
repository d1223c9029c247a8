// Each command takes the options it uses and writes what its output's name says: tried as a new
// user would, from the README's examples.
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

class SpritelCommandsFit : public testing::Test {
protected:
    test::ProgramRun spritel(const std::vector<std::string>& args) { return test::runProgram(SPRITEL_BINARY, args, dir.path()); }

    // A DEF of two groups, numbered 0 and 7.
    void writeDef()
    {
        writeBitmap(dir / "a.bmp", test::figure(0));
        writeBitmap(dir / "b.bmp", test::figure(1));
        ASSERT_EQ(spritel({"build", "--group", "0", "a.bmp", "--group", "7", "b.bmp", "-o", "t.def", "-q"}).exitCode, 0);
    }

    std::string startOf(const fs::path& file, std::size_t size)
    {
        const std::string text = test::readText(file);
        return text.substr(0, size);
    }

    test::TempDir dir;
};

TEST_F(SpritelCommandsFit, ConvertMakesItsMissingFolder)
{
    writeBitmap(dir / "a.bmp", test::figure(0));
    const auto run = spritel({"convert", "a.bmp", "-o", "touched-up/"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(dir / "touched-up" / "a.bmp"));
}

// A sprite sheet is cut into its cells, row by row, each a BMP named after the sheet; a cell
// name taken already refuses the whole conversion.
TEST_F(SpritelCommandsFit, ConvertCutsASheetIntoItsCells)
{
    Bitmap sheet(2 * 5 + 1, 4, 0);
    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 11; ++x)
            sheet.at(x, y) = x < 5 ? 7 : x > 5 ? 9 : 0; // one column of spacing between the cells
    writeBitmap(dir / "walk.bmp", sheet);
    const auto run = spritel({"convert", "walk.bmp", "--grid", "5x4+0+1", "-o", "cells"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "wrote 2 pictures into cells\n");
    for (const auto& [name, index] : {std::pair("walk01.bmp", 7), std::pair("walk02.bmp", 9)}) {
        const Bitmap cell = readBitmap(dir / "cells" / name);
        EXPECT_EQ(cell.width, 5);
        EXPECT_EQ(cell.pixels, std::vector<std::uint8_t>(20, static_cast<std::uint8_t>(index))) << name;
    }
    fs::create_directory(dir / "sub");
    writeBitmap(dir / "sub" / "walk.bmp", sheet);
    const auto again = spritel({"convert", "walk.bmp", "sub/walk.bmp", "--grid", "5x4+0+1", "-o", "more"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("sub/walk.bmp: would be written to " + displayPath(fs::path("more") / "walk01.bmp")
                             + " like walk.bmp"),
              std::string::npos)
        << again.err;
    EXPECT_FALSE(fs::exists(dir / "more" / "walk01.bmp"));
}

// An Aseprite file gives a numbered picture per frame, drawn with its role layers; a grid does
// not cut one.
TEST_F(SpritelCommandsFit, ConvertWritesEachFrameOfAnAsepriteFile)
{
    fs::copy_file(fs::path(SPRITEL_SOURCE_DIR) / "examples" / "aseprite" / "creature.aseprite", dir / "creature.aseprite");
    const auto run = spritel({"convert", "creature.aseprite", "-o", "frames"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "wrote 7 pictures into frames\n");
    const Bitmap first = readBitmap(dir / "frames" / "creatu01.bmp");
    EXPECT_EQ(first.width, 110);
    EXPECT_NE(std::find(first.pixels.begin(), first.pixels.end(), 4), first.pixels.end()) << "the shadow layer";
    EXPECT_TRUE(fs::exists(dir / "frames" / "creatu07.bmp"));

    const auto grid = spritel({"convert", "creature.aseprite", "--grid", "8x8", "-o", "cells"});
    EXPECT_EQ(grid.exitCode, 1);
    EXPECT_NE(grid.err.find("is an Aseprite file, whose frames are its own"), std::string::npos) << grid.err;
}

// A .gif is a group's animation and a .png the contact sheet; a name that says the other kind is
// refused with the fix, and without -o the file is named after the DEF.
TEST_F(SpritelCommandsFit, PreviewWritesTheKindItsOutputNames)
{
    writeDef();
    const auto png = spritel({"preview", "t.def", "--group", "0", "-o", "w.png"});
    EXPECT_EQ(png.exitCode, 2);
    EXPECT_NE(png.err.find("a group's animation is a GIF; name the file .gif, or take --sheet"), std::string::npos) << png.err;
    const auto gif = spritel({"preview", "t.def", "--sheet", "-o", "s.gif"});
    EXPECT_EQ(gif.exitCode, 2);
    EXPECT_NE(gif.err.find("a contact sheet is a PNG picture; name the file .png"), std::string::npos) << gif.err;
    EXPECT_FALSE(fs::exists(dir / "w.png"));
    EXPECT_FALSE(fs::exists(dir / "s.gif"));

    ASSERT_EQ(spritel({"preview", "t.def", "-o", "sheet.png"}).exitCode, 0);
    EXPECT_EQ(startOf(dir / "sheet.png", 4), "\x89PNG");
    const auto named = spritel({"preview", "t.def", "--group", "7"});
    ASSERT_EQ(named.exitCode, 0) << named.err;
    EXPECT_EQ(startOf(dir / "t-group7.gif", 3), "GIF");
    EXPECT_NE(named.out.find("t-group7.gif"), std::string::npos) << named.out;
}

// inspect names a group by the number preview takes.
TEST_F(SpritelCommandsFit, InspectAndPreviewNameGroupsAlike)
{
    writeDef();
    const auto inspect = spritel({"inspect", "t.def"});
    EXPECT_NE(inspect.out.find("group 7 (position 2): 1 frame"), std::string::npos) << inspect.out;
    EXPECT_EQ(spritel({"preview", "t.def", "--group", "7", "-o", "g.gif"}).exitCode, 0);
}

// check checks; the options that only steer writing a DEF are not its own.
TEST_F(SpritelCommandsFit, CheckTakesNoBuildOnlyOption)
{
    writeDef();
    test::writeText(dir / "p.h3l", "a.bmp\nb.bmp\n");
    const struct {
        std::vector<std::string> extra;
        const char* commands;
    } cases[] = {
        {{"--depfile", "k.d"}, "'spritel build'"},
        {{"-j", "2"}, "'spritel build' and 'spritel watch'"},
        {{"--share-frames"}, "'spritel build' and 'spritel watch'"},
        {{"--yes"}, "'spritel build' and 'spritel watch'"},
        {{"--print-inputs"}, "'spritel build'"},
    };
    for (const auto& [extra, commands] : cases) {
        std::vector<std::string> args{"check", "p.h3l"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto run = spritel(args);
        EXPECT_EQ(run.exitCode, 2) << extra.front() << ": " << run.out;
        EXPECT_TRUE(run.err.starts_with("spritel check: unknown option '" + extra.front() + "'; it is an option of "
                                        + commands + "\n"))
            << run.err;
    }
    EXPECT_FALSE(fs::exists(dir / "k.d"));
    EXPECT_EQ(spritel({"check", "p.h3l"}).exitCode, 0);
}

// A command's help lists its own options and examples; the names for numbers only where a
// command takes names.
TEST_F(SpritelCommandsFit, HelpShowsWhatEachCommandTakes)
{
    struct Case {
        const char* command;
        bool takesNames;
        const char* example;
    };
    for (const Case& c : {Case{"build", true, "spritel build "}, Case{"check", true, "spritel check "},
                          Case{"init", true, "spritel init "}, Case{"convert", false, "spritel convert "},
                          Case{"extract", false, "spritel extract "}, Case{"preview", false, "spritel preview "},
                          Case{"inspect", false, "spritel inspect "}, Case{"diff", false, "spritel diff "},
                          Case{"ninja", false, "spritel ninja "}}) {
        SCOPED_TRACE(c.command);
        const auto run = spritel({c.command, "--help"});
        ASSERT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out.find("Names for numbers") != std::string::npos, c.takesNames) << run.out;
        EXPECT_NE(run.out.find(c.example), std::string::npos) << run.out;
        // The program's own examples stay on its own help page.
        if (std::string(c.command) != "init") {
            EXPECT_EQ(run.out.find("spritel init -o"), std::string::npos);
        }
        if (std::string(c.command) != "ninja") {
            EXPECT_EQ(run.out.find("spritel ninja mod/"), std::string::npos);
        }
    }
    EXPECT_EQ(spritel({"check", "--help"}).out.find("--depfile"), std::string::npos);
}

// Frames that patterns found: without -o the DEF is named after the first pattern's folder, and
// warnings name the frames' places in the list, not a line no file has.
TEST_F(SpritelCommandsFit, GroupBuildNamesItsOutputAndItsFrames)
{
    fs::create_directories(dir / "tiles" / "deep");
    writeBitmap(dir / "tiles" / "a.bmp", test::figure(0));
    Bitmap larger(20, 16);
    larger.palette = test::figure(0).palette;
    larger.at(3, 3) = 9;
    writeBitmap(dir / "tiles" / "deep" / "b.bmp", larger);

    const auto run = spritel({"build", "--group", "0", "tiles/**/*.bmp"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(dir / "tiles.def"));
    EXPECT_NE(run.out.find("tiles.def"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("but the first frame ('tiles/a.bmp', entry 1)"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("line 0"), std::string::npos) << run.err;
}

} // namespace
} // namespace spritel
