// `spritel check` and the warnings and JSON of `spritel build`, run in-process.
#include "cli/command_line.h"
#include "cli/console.h"
#include "cli/diagnostics.h"
#include "cli/json_text.h"
#include "core/bitmap.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/output_file.h"
#include "tests/support/picture_files.h"
#include "tests/cli/cli_test_project.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace spritel::cli {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// What one run left behind; both texts have already lost the path of the test's folder.
struct CheckRun {
    int exitCode = 0;
    std::string out;
    std::string err;
};

// Gives a test a fresh folder of pictures and runs the command line in-process on a project there.
// The figures are 12 x 10, the size that the messages below quote.
class SpritelCheck : public testing::Test {
protected:
    void SetUp() override
    {
        writeBitmap(dir / "a.bmp", test::figure(0));
        writeBitmap(dir / "b.bmp", test::figure(1));
        fs::create_directories(dir / "sub");
        writeBitmap(dir / "sub/a.bmp", test::figure(2));
        // Two rows of three pixels, which the size warning reports as "3 x 2".
        writeBitmap(dir / "small.bmp", test::bitmapFromRows({{8, 9, 10}, {9, 9, 9}}));
        writeBitmap(dir / "tile.bmp", Bitmap(32, 32));
        writeBitmap(dir / pathFromText("walking\xE2\x98\x83.bmp"), test::figure(3)); // a snowman
        // The name is that of a bitmap but the content is not, so the file is found and then fails
        // to be read.
        test::writeText(dir / "text.bmp", "hello");
    }

    // Runs spritel with the project `p.h3l` holding `text`; paths in the output are relative to
    // the test's folder.
    CheckRun spritel(const std::string& command, const std::string& text, std::vector<std::string> args,
                const std::string& project = "p.h3l") const
    {
        // With an empty text nothing is written: the run takes the file as it already stands.
        // Tests use this to run again on the last project, or to pass a picture or a DEF file
        // where a project belongs.
        if (!text.empty())
            test::writeText(dir / project, text);
        // The program name, the command and the project go before the options. This has to come
        // before argv is filled, since argv points into these strings and an insertion would move
        // them.
        args.insert(args.begin(), {"spritel", command, (dir / project).string()});
        std::vector<const char*> argv;
        for (const auto& arg : args)
            argv.push_back(arg.c_str());
        std::ostringstream out, err;
        Console console{out, err};
        CheckRun run;
        run.exitCode = runSpritel(static_cast<int>(argv.size()), argv.data(), console);
        run.out = relative(out.str());
        run.err = relative(err.str());
        return run;
    }

    // Text with the folder's path taken out, in JSON strings too (where backslashes are doubled).
    std::string relative(std::string text) const
    {
        // Joining an empty name ends the path with a separator, so that "p.h3l" is left without a
        // slash before it.
        const std::string folder = displayPath(dir.path() / "");
        // jsonString escapes the path as a report does and adds quotes; the substr below takes the
        // two quotes off again.
        const std::string quoted = jsonString(folder);
        const std::string inJson = quoted.substr(1, quoted.size() - 2);
        // The search goes on from where text was just taken out, so two occurrences in a row are
        // both found. If the path needs no escaping, both prefixes are equal and the second pass
        // finds nothing.
        for (const auto& prefix : {folder, inJson})
            for (auto at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at))
                text.erase(at, prefix.size());
        return text;
    }

    test::TempDir dir;
};

// The list entry that closes a group. A marker such as "0+" at the end of a DefList line stands
// for one, so it takes up a list position of its own.
const std::string S = kSeparatorText;

// Settings with a DEF path, changed further by `change` if one is given. A plain function pointer
// is enough because the lambdas passed here capture nothing.
BuildSettings toOut(void (*change)(BuildSettings&) = nullptr)
{
    BuildSettings s;
    s.defPath = "out.def";
    if (change)
        change(s);
    return s;
}

// A settings block for a.bmp | b.bmp | with markers 0 and 5, line `number` replaced.
std::string blockWith(int number, const std::string& replacement, const BuildSettings& settings = toOut())
{
    std::string text = test::defListText({"a.bmp", S, "b.bmp", S}, settings, {0, 5});
    std::size_t at = 0;
    // Steps over number - 1 line ends: for 1 the loop does not run and the offset stays 0, for 4
    // it stops at the start of the fourth line. The text must have that many lines. The
    // replacement leaves the line's own "\r\n" in place.
    for (int n = 1; n < number; ++n)
        at = text.find("\r\n", at) + 2;
    return text.replace(at, text.find("\r\n", at) - at, replacement);
}

TEST_F(SpritelCheck, CleanProject)
{
    // The same file listed twice is no finding; the warning about equal frame names is for two
    // different files.
    const auto run = spritel("check", "a.bmp\r\na.bmp  0+\r\nb.bmp  1+\r\n", {});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out, "p.h3l: no problems found\n");
    EXPECT_EQ(run.err, "");
}

// One DefList and options -> the one finding `spritel check` prints.
struct FindingCase {
    // Shown as the parameter when a test is listed or fails.
    const char* what;
    std::string text;
    std::vector<std::string> args;
    std::string finding; // the line's start
    bool error = false;
};

// GoogleTest finds this by the argument's type and prints the case's label; without it the struct
// would be shown as raw bytes.
void PrintTo(const FindingCase& c, std::ostream* os) { *os << c.what; }

class SpritelCheckFindings : public SpritelCheck, public testing::WithParamInterface<FindingCase> {};

TEST_P(SpritelCheckFindings, EachProblemOnceWithItsLine)
{
    const auto& c = GetParam();
    const auto run = spritel("check", c.text, c.args);
    // Only errors change the exit code; a project with a warning still gives 0.
    EXPECT_EQ(run.exitCode, c.error ? 1 : 0) << run.out;
    // The finding must open the output and the count must close it. Together they show that the
    // problem was reported once and that no second finding came with it, while a case may leave
    // out the end of a long message.
    EXPECT_TRUE(run.out.starts_with(c.finding)) << run.out;
    EXPECT_TRUE(run.out.ends_with(c.error ? "p.h3l: 1 error, 0 warnings\n" : "p.h3l: 0 errors, 1 warning\n")) << run.out;
}

// Two lines but three list entries: a.bmp, b.bmp and the separator from the marker. Hence the "(3
// entries)" in the messages about check marks.
const std::string kTwoFrames = "a.bmp\r\nb.bmp  0+\r\n";

// The cases use the strings and helpers defined above. Those strings must stay above the
// INSTANTIATE line, because globals of one file are set up from top to bottom.
std::vector<FindingCase> findingCases()
{
    // A project must have exactly one problem, or the closing count fails. In "a.bmp  0+" and
    // "b.bmp" the entries are frame, separator, frame, so the marks 1-2 hit one frame and one
    // separator and only position 2 is reported. The marks 7-9 on three entries give a single
    // warning that names 7. With creature type 3 the first group's marker 0 agrees with the number
    // it gets anyway, so only marker 5 on the second group, numbered 1, is reported.
    return {
        FindingCase{"missing frame file", "a.bmp\r\nwalk3.bmp  0+\r\n", {},
                    "spritel: error: p.h3l: line 2: frame 'walk3.bmp': file not found\n", true},
        FindingCase{"a comment line", "# the walk\r\na.bmp  0+\r\n", {},
                    "spritel: error: p.h3l: line 1: frame '# the walk': file not found (DefLists have no comments: a "
                    "line starting with \"#\" is a frame path)\n",
                    true},
        FindingCase{"unreadable frame file", "a.bmp\r\ntext.bmp  0+\r\n", {},
                    "spritel: error: p.h3l: line 2: frame 'text.bmp': text.bmp: ", true},
        FindingCase{"raw frame not 32 x 32", "tile.bmp\r\na.bmp  0+\r\n", {"--frame-type", "3"},
                    "spritel: error: p.h3l: line 2: frame 'a.bmp' is 12 x 10; raw frames (frame type 3) must be 32 x 32\n",
                    true},
        FindingCase{"first entry a separator", "  0+\r\na.bmp  1+\r\n", {},
                    "spritel: error: p.h3l: line 1: the frame list starts with a separator entry", true},
        FindingCase{"two separators in a row", "a.bmp  0+\r\n  1+\r\nb.bmp\r\n", {},
                    "spritel: error: p.h3l: line 2: a group marker right after another one", true},
        FindingCase{"setting at its block line", blockWith(1, "7"), {},
                    "spritel: error: p.h3l: line 1: frame type 7 does not exist (choose 0 to 3)\n", true},
        FindingCase{"DefList fault", "a.bmp  300+\r\n", {},
                    "spritel: error: p.h3l: line 1: group number 300 is outside 0..255\n", true},
        FindingCase{"blank after a marker", "a.bmp\r\nb.bmp  0+ \r\n", {},
                    "spritel: warning: p.h3l: line 2: blanks after the group marker's \"+\" ignored\n"},
        FindingCase{"lower-case true", blockWith(4, "true"), {}, "spritel: warning: p.h3l: line 4: 'true' read as TRUE\n"},
#ifndef _WIN32 // where a backslash is no folder separator
        FindingCase{"Windows DEF path", blockWith(3, "C:\\Games\\Data\\creature.def"), {},
                    "spritel: warning: p.h3l: line 3: DEF path 'C:\\Games\\Data\\creature.def' names Windows folders; "
                    "the DEF file is written beside the project as 'creature.def'\n"},
#endif
        FindingCase{"marker number replaced by the creature type",
                    blockWith(10, "3"), {},
                    "spritel: warning: p.h3l: line 17: group number 5 is not used: creature type 3 numbers the groups "
                    "itself (this one 1); creature type 14 (--creature-type 14) takes the markers' numbers\n"},
        FindingCase{"--check without --border", kTwoFrames, {"--check", "1"},
                    "spritel: warning: p.h3l: --check marks frames for the border, but the border is off (--border)\n"},
        FindingCase{"check mark on a separator", "a.bmp  0+\r\nb.bmp\r\n", {"--check", "1-2", "--border"},
                    "spritel: warning: p.h3l: line 1: --check: position 2 is a separator entry (this line's group "
                    "marker); the mark does nothing\n"},
        FindingCase{"check mark past the end", kTwoFrames, {"--check", "1", "--check", "7-9", "--border"},
                    "spritel: warning: p.h3l: --check: position 7 is past the end of the list (3 entries); the mark "
                    "does nothing\n"},
        FindingCase{"saved check mark on a separator", "a.bmp  0+\r\nb.bmp\r\nchecked: 1-2\r\n", {"--border"},
                    "spritel: warning: p.h3l: line 3: check marks: position 2 is a separator entry (this line's group "
                    "marker); the mark does nothing\n"},
        FindingCase{"saved check mark past the end", "a.bmp  0+\r\nb.bmp\r\nchecked: 1,7\r\n", {"--border"},
                    "spritel: warning: p.h3l: line 3: check marks: position 7 is past the end of the list (3 entries); "
                    "the mark does nothing\n"},
        FindingCase{"border without marks", kTwoFrames, {"--border"},
                    "spritel: warning: p.h3l: --border: the border is on, but no frame carries a check mark (--check "
                    "N): no border is drawn\n"},
        FindingCase{"border on another frame type", kTwoFrames, {"--border", "--check", "1", "--frame-type", "2"},
                    "spritel: warning: p.h3l: --border: the border is drawn on frame type 0 only; frame type 2 passes "
                    "it over\n"},
        FindingCase{"two files of one name", "a.bmp\r\nsub/a.bmp  0+\r\n", {},
                    "spritel: warning: p.h3l: line 2: frame name 'a.bmp.pcx' is also that of 'a.bmp' (line 1), "
                    "another file; --name-mask TEXT names frames by a text and two characters of the file name\n"},
        FindingCase{"a character frame names cannot hold", "walking\xE2\x98\x83.bmp\r\nwalking\xE2\x98\x83.bmp  0+\r\n", {},
                    "spritel: warning: p.h3l: line 1: frame 'walking\xE2\x98\x83.bmp': the name 'walking_.pcx' holds \"_\" "
                    "for a character that frame names (Windows-1250) cannot hold\n"},
        FindingCase{"frames of another size", "a.bmp\r\nsmall.bmp  0+\r\n", {},
                    "spritel: warning: p.h3l: line 2: frame 'small.bmp' is 3 x 2 but the first frame ('a.bmp', line "
                    "1) is 12 x 10; a canvas size (--size WxH) gives every frame one size\n"}
    };
}

// Turns the list into one test per case, so a failing case does not keep the others from running.
INSTANTIATE_TEST_SUITE_P(Findings, SpritelCheckFindings, testing::ValuesIn(findingCases()));

// An RLE bitmap whose runs pass the end of their row (as some writers put them into the row
// padding of odd widths) still builds, cut at the row's end; check warns once per file.
TEST_F(SpritelCheck, RleRunsPastTheirRowEndWarnOncePerFile)
{
    // An 8-bit picture of the figures' size, so that no size warning joins the one looked for.
    test::BmpFields fields;
    fields.width = 12;
    fields.height = 10;
    fields.bitCount = 8;
    fields.compression = 1; // RLE8
    fields.palette = test::paletteEntries(test::figure(0).palette, 256);
    // RLE8 pairs: a run of 13 pixels of colour 9, end of line, a run of 14, end of line, end of
    // picture. In a row of 12 pixels the runs are one and two pixels too long.
    fields.pixels = {13, 9, 0, 0, 14, 9, 0, 0, 0, 1}; // two rows, each run one or two pixels too long
    const Bytes file = test::buildBmp(fields);
    writeFileAtomically(dir / "odd.bmp", file);
    // The file header holds the offset of the pixel data from byte 10 on, low byte first; three
    // bytes are plenty for a file this small. The stream's very first run is already too long, so
    // this is also the byte the warning must name.
    const std::size_t stream = file[10] | file[11] << 8 | file[12] << 16;

    const CheckRun run = spritel("check", "odd.bmp\r\na.bmp\r\nodd.bmp  0+\r\n", {});
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out, "spritel: warning: p.h3l: line 1: frame 'odd.bmp': 2 runs of its RLE8 stream pass the end of "
                       "their row (the first at byte " + std::to_string(stream) + "); the picture is read with them "
                       "cut at the row's end\np.h3l: 0 errors, 1 warning\n");
    // The empty text builds the same p.h3l that was just checked.
    EXPECT_EQ(spritel("build", "", {"-o", (dir / "odd.def").string()}).exitCode, 0);

    // A run past the end of the picture is damage: an error, as the build stops at it.
    fields.pixels = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 9, 0, 1};
    // Ten end-of-line pairs step past all ten rows, so the run of 2 pixels that follows has no row
    // to be cut at.
    writeFileAtomically(dir / "odd.bmp", test::buildBmp(fields));
    // The project is unchanged; only the picture it names was written anew.
    const CheckRun damaged = spritel("check", "", {});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.out.starts_with("spritel: error: p.h3l: line 1: frame 'odd.bmp': odd.bmp: byte ")) << damaged.out;
    EXPECT_NE(damaged.out.find("RLE8 run of 2 pixels comes after the last row"), std::string::npos) << damaged.out;
}

TEST_F(SpritelCheck, ACanvasSizeTakesTheSizeWarningAway)
{
    // The same list without --size is the "frames of another size" case above, which does warn.
    EXPECT_EQ(spritel("check", "a.bmp\r\nsmall.bmp  0+\r\n", {"--size", "12x10"}).out, "p.h3l: no problems found\n");
}

// `check` finds a palette fault exactly when `build` stops at it: the same rule, the same frame.
struct PaletteCase {
    const char* what;
    int shift;                     // b.bmp's palette: the first frame's, each colour this much lighter
    std::vector<std::string> args; // besides -o
    // Switches the palette check on in the project itself. The project then has a settings block,
    // which moves its frame lines down.
    bool blockAsksForCheck = false;
    // Whether a finding is expected; check and build must then both exit with 1.
    bool stops = false;
};

void PrintTo(const PaletteCase& c, std::ostream* os) { *os << c.what; }

class SpritelPaletteCheck : public SpritelCheck, public testing::WithParamInterface<PaletteCase> {};

TEST_P(SpritelPaletteCheck, CheckReportsWhatTheBuildStopsAt)
{
    const auto& c = GetParam();
    // Replaces the picture from SetUp by the same figure with the lighter palette.
    writeBitmap(dir / "b.bmp", test::figure(1, c.shift));
    // Left empty, it makes a plain list without a settings block.
    std::optional<BuildSettings> settings;
    if (c.blockAsksForCheck)
        settings = toOut([](BuildSettings& s) { s.paletteCheck = true; });
    const std::string text = test::defListText({"a.bmp", "small.bmp", "b.bmp", S}, settings);
    auto args = c.args;
    // The canvas size keeps small.bmp from adding a size warning. Both commands get the same
    // arguments, so check has to accept -o as well.
    args.insert(args.end(), {"-o", (dir / "o.def").string(), "--size", "12x10"});
    const std::size_t line = c.blockAsksForCheck ? 18 : 3;

    const auto checked = spritel("check", text, args);
    const auto built = spritel("build", text, args);
    // With the check off, or a difference within the tolerance, check has nothing to report, even
    // where the build itself may print a warning.
    if (!c.stops) {
        EXPECT_EQ(checked.exitCode, 0) << checked.out;
        EXPECT_EQ(checked.out, "p.h3l: no problems found\n");
        EXPECT_EQ(built.exitCode, 0) << built.err;
        return;
    }
    // The first frame's colour 0 is black, so a shift of 2 makes it #020202. Building the text
    // this way needs a shift of one digit.
    const std::string mismatch = "b.bmp (entry 3): another palette than the first frame's: colour 0 is #0"
                                 + std::to_string(c.shift) + "0" + std::to_string(c.shift) + "0" + std::to_string(c.shift);
    EXPECT_EQ(checked.exitCode, 1);
    // check names the DefList line before the message; the build's warning further down has the
    // same message without it.
    EXPECT_TRUE(checked.out.starts_with("spritel: error: p.h3l: line " + std::to_string(line) + ": " + mismatch))
        << checked.out;
    EXPECT_NE(checked.out.find("; with the palette check on, the build stops here (--no-palette-check or --yes builds "
                               "anyway)\np.h3l: 1 error, 0 warnings\n"),
              std::string::npos)
        << checked.out;
    // The build prints the mismatch as a warning and then stops with an error.
    EXPECT_EQ(built.exitCode, 1);
    EXPECT_TRUE(built.err.starts_with("spritel: warning: " + mismatch)) << built.err;
    EXPECT_NE(built.err.find("nothing written (--yes builds anyway)"), std::string::npos) << built.err;
    // The folder is new for each test, so a file here could only come from the build that had to
    // stop.
    EXPECT_FALSE(fs::exists(dir / "o.def"));
}

// The sums fit a grey ramp whose values end at 255. One step lighter changes 255 colours by 1 in
// three channels: 765. Two steps change 254 colours by 2 and one by 1: 509 x 3 = 1,527. The
// tolerance lies between the two.
INSTANTIATE_TEST_SUITE_P(
    Palettes, SpritelPaletteCheck,
    testing::Values(PaletteCase{"sums 765 apart pass the tolerance", 1, {"--palette-check"}},
                    PaletteCase{"sums 1,527 apart stop", 2, {"--palette-check"}, false, true},
                    PaletteCase{"the settings block asks for the check", 3, {}, true, true},
                    PaletteCase{"--no-palette-check over the block", 3, {"--no-palette-check"}, true, false},
                    PaletteCase{"no check asked for: build only warns", 9, {}}));

TEST_F(SpritelCheck, PicturesAndDefFilesAreNoProjects)
{
    const std::string message = "a.bmp is a BMP picture, not a DefList project; to build it, list it in a DefList "
                                "or use `spritel build --group 0 a.bmp -o out.def`";
    // check treats the wrong kind of file as a finding on standard output, with a count after it;
    // build prints the same message on standard error.
    const auto checked = spritel("check", "", {}, "a.bmp");
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_EQ(checked.out, "spritel: error: " + message + "\na.bmp: 1 error, 0 warnings\n");
    const auto built = spritel("build", "", {}, "a.bmp");
    EXPECT_EQ(built.exitCode, 1);
    EXPECT_EQ(built.err, "spritel: error: " + message + "\n");
    EXPECT_EQ(built.out, "");

    // Makes a real DEF file for the next run to be given as a project, which would prove nothing
    // if this build had failed.
    ASSERT_EQ(spritel("build", kTwoFrames, {"-o", (dir / "x.def").string(), "-q"}).exitCode, 0);
    EXPECT_EQ(spritel("build", "", {}, "x.def").err,
              "spritel: error: x.def is a DEF file, not a DefList project; `spritel inspect x.def` shows what it holds, "
              "`spritel extract x.def -o DIR` takes it apart into a project\n");
}

TEST_F(SpritelCheck, BuildWarnsOnStandardErrorUnlessQuiet)
{
    const std::string text = "a.bmp\r\nsmall.bmp  0+\r\n";
    const auto warned = spritel("build", text, {"-o", (dir / "o.def").string()});
    EXPECT_EQ(warned.exitCode, 0) << warned.err;
    EXPECT_TRUE(warned.err.starts_with("spritel: warning: p.h3l: line 2: frame 'small.bmp' is 3 x 2")) << warned.err;
    // Only the start is compared, as the size in bytes follows.
    EXPECT_TRUE(warned.out.starts_with("wrote o.def: 1 group, 2 frames")) << warned.out;

    // -q drops the warning but the build still goes ahead.
    const auto quiet = spritel("build", text, {"-o", (dir / "o.def").string(), "-q"});
    EXPECT_EQ(quiet.err, "");

    const auto missing = spritel("build", "a.bmp\r\nwalk3.bmp  0+\r\n", {"-o", (dir / "o.def").string()});
    EXPECT_EQ(missing.exitCode, 1);
    // The wording is the same as check's for this fault, without check's closing count.
    EXPECT_EQ(missing.err, "spritel: error: p.h3l: line 2: frame 'walk3.bmp': file not found\n");
}

TEST_F(SpritelCheck, CheckJson)
{
    const auto run = spritel("check", "a.bmp\r\nsmall.bmp\r\nwalk3.bmp  0+\r\n", {"--json"});
    EXPECT_EQ(run.exitCode, 1);
    const json j = json::parse(run.out);
    EXPECT_EQ(j["project"], "p.h3l");
    EXPECT_EQ(j["errors"], 1);
    EXPECT_EQ(j["warnings"], 1);
    // Stops the test here if a finding is absent, since the lines below index into the array.
    ASSERT_EQ(j["findings"].size(), 2u);
    EXPECT_EQ(j["findings"][0]["severity"], "warning");
    EXPECT_EQ(j["findings"][0]["line"], 2);
    EXPECT_EQ(j["findings"][1]["severity"], "error");
    EXPECT_EQ(j["findings"][1]["line"], 3);
    EXPECT_EQ(j["findings"][1]["message"], "frame 'walk3.bmp': file not found");

    // The empty text leaves a.bmp the picture it is. The fault concerns the whole file, so its
    // line is null and not 0.
    const json fault = json::parse(spritel("check", "", {"--json"}, "a.bmp").out);
    EXPECT_TRUE(fault["findings"][0]["line"].is_null());
}

TEST_F(SpritelCheck, BuildJson)
{
    const auto run = spritel("build", "a.bmp\r\nsmall.bmp  0+\r\nb.bmp\r\n", {"-o", (dir / "o.def").string(), "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // With --json the size warning goes into the report and standard error stays empty.
    EXPECT_EQ(run.err, "");
    const json j = json::parse(run.out);
    EXPECT_EQ(j["output"], "o.def");
    EXPECT_EQ(j["size"], fs::file_size(dir / "o.def"));
    // b.bmp has no marker after it but still counts as a second group, closed by the end of the
    // list.
    EXPECT_EQ(j["groups"], 2);
    EXPECT_EQ(j["frames"], 3);
    EXPECT_EQ(j["inputs"], json::array({"a.bmp", "small.bmp", "b.bmp"}));
    ASSERT_EQ(j["warnings"].size(), 1u);
    EXPECT_EQ(j["warnings"][0]["line"], 2);

    // The DEF file and the report would both go to standard output, so the two options together
    // are a usage error and nothing is printed there.
    const auto both = spritel("build", kTwoFrames, {"-o", "-", "--json"});
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_EQ(both.out, "");
}

TEST(JsonText, StringsStayValidJsonAndNamesKeepTheirBytes)
{
    const std::string text = "\"q\" \\ \x01 caf\xC3\xA9 \xE9t\xE9";
    EXPECT_EQ(jsonString(text), "\"\\\"q\\\" \\\\ \\u0001 caf\xC3\xA9 \\u00e9t\\u00e9\"");
    EXPECT_EQ(json::parse(jsonString(text)), "\"q\" \\ \x01 caf\xC3\xA9 \xC3\xA9t\xC3\xA9");

    // The field starts out zeroed and the text fills only its front; the zeros behind it must not
    // show up in the JSON.
    FrameNameField name{};
    const std::string bytes = "\xCD\xCD\"a\\\x7F\x80.pcx";
    std::copy(bytes.begin(), bytes.end(), name.begin());
    EXPECT_EQ(jsonNameString(name), "\"\\u00cd\\u00cd\\\"a\\\\\\u007f\\u0080.pcx\"");
    // Each character of the parsed string is one byte of the name.
    const std::u32string chars = [](const std::string& utf8) {
        // Decodes one and two byte sequences, which is enough for characters up to U+00FF. For
        // 0xCD the JSON text parses to C3 8D, and (3 << 6) | 0x0D gives 0xCD back. The inner ++i
        // takes the second byte.
        std::u32string out;
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            const auto c = static_cast<unsigned char>(utf8[i]);
            out += c < 0x80 ? c : static_cast<char32_t>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        }
        return out;
    }(json::parse(jsonNameString(name)).get<std::string>());
    // With one character for each byte of the name, narrowing them returns the original bytes.
    EXPECT_EQ(std::string(chars.begin(), chars.end()), bytes);
}

// The layout every --json report has: one member a line at each level of blocks and arrays, an
// empty array closed on its own line, small objects and arrays on one line.
TEST(JsonText, BlocksAndArraysKeepTheirLayout)
{
    // The last argument is the indent of the line that closes the array; members stand two blanks
    // deeper. With four blanks the bracket is at column 4 and the member at 6.
    const std::string inner = jsonArray({jsonObject({jsonField("n", 1), jsonField("s", jsonString("x"))})}, "    ");
    const std::string document = jsonBlock({jsonField("count", std::size_t{2}), jsonField("none", jsonArray({}, "  ")),
                                            jsonField("inline", jsonInlineArray({"1", "null"})),
                                            jsonField("groups", jsonArray({jsonObject({jsonField("frames", inner)}), "{}"}, "  "))});
    EXPECT_EQ(document, "{\n"
                        "  \"count\": 2,\n"
                        "  \"none\": [],\n"
                        "  \"inline\": [1, null],\n"
                        "  \"groups\": [\n"
                        "    {\"frames\": [\n"
                        "      {\"n\": 1, \"s\": \"x\"}\n"
                        "    ]},\n"
                        "    {}\n"
                        "  ]\n"
                        "}");
    EXPECT_EQ(json::parse(document)["groups"][0]["frames"][0]["s"], "x");
    EXPECT_EQ(jsonInlineArray({}), "[]");
}

TEST(Colours, OnlyOnATerminalWithoutNoColor)
{
    // The arguments are whether the output is a terminal, then the values of NO_COLOR and TERM,
    // null standing for a variable that is not set.
    EXPECT_TRUE(colourWanted(true, nullptr, "xterm"));
    EXPECT_TRUE(colourWanted(true, "", "xterm")); // an empty NO_COLOR does not count
    EXPECT_FALSE(colourWanted(true, "1", "xterm"));
    EXPECT_FALSE(colourWanted(false, nullptr, "xterm"));
    EXPECT_FALSE(colourWanted(true, nullptr, "dumb"));
    EXPECT_EQ(diagnosticPrefix(Severity::Warning, false), "spritel: warning: ");
    // Only the label is coloured, bold yellow or bold red, and the reset comes before the blank,
    // so the message keeps the terminal's own colour.
    EXPECT_EQ(diagnosticPrefix(Severity::Warning, true), "spritel: \x1b[1;33mwarning:\x1b[0m ");
    EXPECT_EQ(diagnosticPrefix(Severity::Error, true), "spritel: \x1b[1;31merror:\x1b[0m ");
}

// Only the program's own prefix may colour a line: what it quotes comes through escaped.
TEST(Diagnostics, EscapeTheirTextButNotTheirColours)
{
    EXPECT_EQ(errorLine("p.h3l: frame '\x1b[2J.bmp'", true),
              "spritel: \x1b[1;31merror:\x1b[0m p.h3l: frame '\\x1B[2J.bmp'\n");
    // The newline is escaped as well, so a finding stays on one line whatever a file name holds.
    EXPECT_EQ(findingLine({Severity::Warning, 4, "frame 'a\nb'"}, "p\x07.h3l", false),
              "spritel: warning: p\\x07.h3l: line 4: frame 'a\\x0Ab'\n");
}

// A size too large to allocate names the file it came from, never a bare std::bad_alloc.
TEST(Diagnostics, FailedAllocationNamesTheFile)
{
    EXPECT_EQ(failureMessage(std::bad_alloc(), "c.def"),
              "c.def: not enough memory for what it holds (a size in it may be damaged)");
    // A damaged size may also be refused by the container before any memory is asked for, which
    // gives length_error in place of bad_alloc; both get the same message.
    EXPECT_EQ(failureMessage(std::length_error("vector::reserve"), "c.def"),
              "c.def: not enough memory for what it holds (a size in it may be damaged)");
    // An Error already names its file, so the name is not put in front a second time.
    EXPECT_EQ(failureMessage(Error("c.def: holds no frames"), "c.def"), "c.def: holds no frames");
}

} // namespace
} // namespace spritel::cli
