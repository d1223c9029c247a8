// Runs the built `spritel` program on projects in a temporary folder.
#include "compile/def_build.h"
#include "decode/def_reader.h"
#include "core/file_io.h"
#include "core/windows1250.h"
#include "tests/cli/cli_test_project.h"
#include "tests/cli/run_program.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace spritel {
namespace {

const std::string S = kSeparatorText;
// Five entries in two groups: a1 and a2, then b1. Counted from 1, the frames are at positions 1, 2
// and 4 and the separators at 3 and 5; the check marks below rely on this.
const std::vector<std::string> kEntries{"a1.bmp", "a2.bmp", S, "b1.bmp", S};

std::string withLine(std::string text, int number, const std::string& replacement)
{
    std::size_t at = 0;
    for (int n = 1; n < number; ++n)
        at = text.find("\r\n", at) + 2;
    return text.replace(at, text.find("\r\n", at) - at, replacement);
}

BuildSettings toOut()
{
    BuildSettings s;
    // A path in the settings block is taken from the project's folder, so this one means
    // art/out.def.
    s.defPath = "out.def";
    return s;
}

// Counts line ends, so a message of one finished line gives 1.
int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Counts what lies directly in the folder, subfolders included as one each; a default
// directory_iterator marks the end.
std::size_t filesIn(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// A folder with three frames in art/; the program runs in the folder itself.
class SpritelBuild : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(art());
        writeBitmap(art() / "a1.bmp", test::figure(0));
        writeBitmap(art() / "a2.bmp", test::figure(1));
        writeBitmap(art() / "b1.bmp", test::figure(2));
    }

    fs::path art() const { return dir / "art"; }

    // Writes over an earlier project of the same name, so a test can change it between two runs.
    void writeProject(const std::string& text, const std::string& name = "proj.h3l") const
    {
        test::writeText(art() / name, text);
    }

    // The temporary folder is the program's current folder, which lets the tests pass short paths
    // such as "art/proj.h3l" and see them unchanged in the messages.
    test::ProgramRun spritel(const std::vector<std::string>& args) const
    {
        return test::runProgram(SPRITEL_BINARY, args, dir.path());
    }

    // What the build must write, made in-process from the same list and settings.
    Bytes expectedDef(const std::vector<std::string>& entries, const std::vector<std::uint8_t>& numbers,
                      const BuildSettings& settings, const std::vector<std::size_t>& checked = {}) const
    {
        // The bytes come from compileDef and not from a stored file. A match shows that the
        // program passed on the right list, marks and settings; it does not show that the DEF
        // format itself is right.
        Project project;
        project.settings = settings;
        project.folder = art();
        // The entries go in before numbers and marks, which refer to groups and positions in the
        // list.
        project.frames.setEntries(entries);
        for (std::size_t k = 0; k < numbers.size(); ++k)
            project.frames.setGroupNumber(k, numbers[k]);
        // `checked` counts from 1 as --check does, the frame list from 0.
        for (const auto p : checked)
            project.frames.setChecked(p - 1, true);
        BuildReporter silent;
        return compileDef(project, silent);
    }

    test::TempDir dir;
};

TEST_F(SpritelBuild, SettingsProjectBuildsIntoItsOwnDefPath)
{
    BuildSettings settings;
    settings.defType = 7;
    settings.defPath = "creature.def"; // taken from the project's folder, not the current one
    settings.creatureType = 14;
    settings.fixedSize = true;         // the block's size is used as it stands
    settings.width = "20";
    settings.height = "16";
    // One frame is given relative to the project's folder and one by its absolute path; both must
    // be found.
    const std::vector<std::string> entries{"a1.bmp", (art() / "a2.bmp").string(), S, "b1.bmp", S};
    writeProject(test::defListText(entries, settings, {4, 9}));

    const auto run = spritel({"build", "art/proj.h3l"});

    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const Bytes def = readFile(art() / "creature.def");
    // The path is printed as seen from the current folder, though the settings block names only
    // "creature.def".
    EXPECT_EQ(run.out, "wrote " + displayPath(fs::path("art") / "creature.def") + ": 2 groups, 3 frames, "
                           + std::to_string(def.size()) + " bytes\n");
    // Compares the whole file first; the fields below are then read back so that a mistake shared
    // by both builds has a chance to show.
    EXPECT_EQ(def, expectedDef(entries, {4, 9}, settings));
    const auto info = parseDef(def);
    // DEF type 7 is stored in the file as type code 0x42.
    EXPECT_EQ(info.typeCode, 0x42u);
    EXPECT_EQ(info.width, 20);
    EXPECT_EQ(info.height, 16);
    // Creature type 14 takes the group numbers from the markers, so the second group keeps its 9.
    EXPECT_EQ(info.groups.at(1).number, 9u);
}

TEST_F(SpritelBuild, PlainProjectBuildsWithTheStartUpSettingsBesideItself)
{
    writeProject(test::defListText(kEntries, std::nullopt), "walk.h3l");

    const auto run = spritel({"build", "art/walk.h3l", "--quiet"});

    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // Without a settings block there is no DEF path either; the output takes the project's name
    // and folder, and the default settings apply.
    EXPECT_EQ(readFile(art() / "walk.def"), expectedDef(kEntries, {}, BuildSettings{}));
}

TEST_F(SpritelBuild, ListKindOptionOverridesTheDetection)
{
    BuildSettings settings;
    settings.defPath = "out.def";
    // The default frame type is 0, so the first line of this block is "0", the text that the
    // message below quotes as a frame.
    writeProject(test::defListText(kEntries, settings));

    // Read as plain, the settings lines are frame lines: "0" is no bitmap.
    const auto run = spritel({"build", "art/proj.h3l", "--list-kind", "plain", "-o", "x.def"});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("art/proj.h3l: line 1: frame '0': file not found"), std::string::npos) << run.err;
    // -o is taken from the current folder, so this is where the file would have been.
    EXPECT_FALSE(fs::exists(dir / "x.def"));
}

// One project and the options laid over it, with the settings and the check marks, counted from 1,
// that the build must end up using.
struct OptionsCase {
    const char* what;
    BuildSettings project;
    std::vector<std::string> options;
    BuildSettings expected;
    std::vector<std::size_t> checked;
};

// Lets GoogleTest name the case by its label instead of printing its bytes.
void PrintTo(const OptionsCase& c, std::ostream* os) { *os << c.what; }

class SpritelBuildOptions : public SpritelBuild, public testing::WithParamInterface<OptionsCase> {};

TEST_P(SpritelBuildOptions, EachOptionReplacesTheProjectsSetting)
{
    const auto& c = GetParam();
    writeProject(test::defListText(kEntries, c.project, {4, 9}));
    // The settings in the cases have no DEF path, so -o supplies one. The options of the case come
    // last, where a later switch may overrule an earlier one.
    std::vector<std::string> args{"build", "art/proj.h3l", "-o", "result.def", "-q"};
    args.insert(args.end(), c.options.begin(), c.options.end());

    const auto run = spritel(args);

    ASSERT_EQ(run.exitCode, 0) << c.what << ": " << run.err;
    // The marker numbers 4 and 9 are the same on both sides, so a difference can only come from
    // the options.
    EXPECT_EQ(readFile(dir / "result.def"), expectedDef(kEntries, {4, 9}, c.expected, c.checked)) << c.what;
}

// Starts from a frame type and a DEF type that differ from those the options ask for, 0 and 7, so
// both options have something to change.
BuildSettings everythingOff()
{
    BuildSettings s;
    s.frameType = 1;
    s.defType = 0;
    return s;
}

// Serves twice: as the result of switching everything on, with frame type 0, and as the project in
// which everything is switched off, with frame type 2.
BuildSettings everythingOn(int frameType)
{
    BuildSettings s;
    s.frameType = frameType;
    s.defType = 7;
    s.creatureType = 14;
    s.shadow = true;
    s.border = true;
    s.fixedSize = true;
    s.width = "14";
    s.height = "12";
    s.nameMask = "zz";
    s.paletteCheck = true;
    s.offsetXOn = true;
    s.offsetX = "3";
    s.offsetYOn = true;
    s.offsetY = "-2";
    return s;
}

// The offsets are back at their defaults, since "auto" resets the text along with the switch.
BuildSettings allTurnedOff()
{
    BuildSettings s;
    s.frameType = 2;
    s.defType = 6;
    s.creatureType = 3;
    s.width = "14"; // --no-size keeps the texts
    s.height = "12";
    return s;
}

// The marks "1,4-9" go past a list of five entries: position 5 is a separator and 6 to 9 do not
// exist, which leaves the frames 1 and 4. The cases also cover both ways to give a value,
// "--creature-type 14" and "--creature-type=3", and a negative number as a separate argument after
// --offset-y.
INSTANTIATE_TEST_SUITE_P(
    Options, SpritelBuildOptions,
    testing::Values(
        OptionsCase{"every setting switched on",
                    everythingOff(),
                    {"--frame-type", "0", "--def-type", "7", "--creature-type", "14", "--shadow", "--border", "--check",
                     "1,4-9", "--size", "14x12", "--name-mask", "zz", "--palette-check", "--offset-x", "3",
                     "--offset-y", "-2"},
                    everythingOn(0),
                    {1, 4}},
        OptionsCase{"every setting switched off",
                    everythingOn(2),
                    {"--frame-type", "2", "--def-type", "6", "--creature-type=3", "--no-shadow", "--no-border",
                     "--no-size", "--name-mask", "", "--no-palette-check", "--offset-x", "auto", "--offset-y", "auto"},
                    allTurnedOff(),
                    {}},
        OptionsCase{"the last of a switch pair wins",
                    everythingOff(),
                    {"--shadow", "--no-shadow", "--no-border", "--border", "--frame-type", "0", "--check", "2"},
                    [] {
                        BuildSettings s = everythingOff();
                        s.frameType = 0;
                        s.defType = 2; // a frame type alone brings the DEF type the window picks for it
                        s.border = true;
                        return s;
                    }(),
                    {2}}));

// A project text and a command line that must fail, with the beginning of the message.
struct ErrorCase {
    const char* what;
    std::string project; // text of art/proj.h3l
    std::vector<std::string> args;
    std::string message; // the start of the one stderr line
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.what; }

class SpritelBuildErrors : public SpritelBuild, public testing::WithParamInterface<ErrorCase> {};

// Every error exits 1 with one line that names the file, line or frame, and leaves the output
// as it was.
TEST_P(SpritelBuildErrors, ExitOneAndLeaveTheOutput)
{
    const auto& c = GetParam();
    // Written in every case, even with the empty text of "missing project"; the file count at the
    // end relies on it.
    writeProject(c.project);
    // Both command lines below lead here, by the settings block's path or by -o, so an output
    // touched too early would be noticed.
    test::writeText(art() / "out.def", "old content");

    const auto run = spritel(c.args);

    EXPECT_EQ(run.exitCode, 1) << c.what;
    EXPECT_TRUE(run.err.starts_with(c.message)) << c.what << ": " << run.err;
    // The message is compared only at its start, so the count makes sure that no further line
    // follows it.
    EXPECT_EQ(lineCount(run.err), 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(test::readText(art() / "out.def"), "old content");
    // This also catches a temporary file left behind by a build that stopped half way.
    EXPECT_EQ(filesIn(art()), 5u) << "no file added"; // 3 frames, project, output
}


// A project with a settings block in which `change` has spoilt or altered one setting.
std::string settingsProject(void (*change)(BuildSettings&), const std::vector<std::string>& entries = kEntries)
{
    BuildSettings s = toOut();
    change(s);
    return test::defListText(entries, s);
}

// The same frame over and over, each time followed by a separator, so every group has a marker.
std::vector<std::string> manyGroups(int count)
{
    std::vector<std::string> entries;
    for (int g = 0; g < count; ++g) {
        entries.push_back("a1.bmp");
        entries.push_back(S);
    }
    return entries;
}

// `count` groups with a marker each, then a group the build closes itself: the table holds
// `count` numbers.
std::vector<std::string> manyGroupsThenOneFrame(int count)
{
    // With 22 markers the last frame forms group 23, while only 22 numbers exist. That is the case
    // "a group without a table entry" below.
    auto entries = manyGroups(count);
    entries.push_back("a2.bmp");
    return entries;
}

// Without -o the DEF path must come from the settings block; plain lists use the second form, so
// that their output is art/out.def too.
const std::vector<std::string> kBuild{"build", "art/proj.h3l"};
const std::vector<std::string> kBuildToOut{"build", "art/proj.h3l", "-o", "art/out.def"};

INSTANTIATE_TEST_SUITE_P(
    Errors, SpritelBuildErrors,
    testing::Values(
        ErrorCase{"missing project", "", {"build", "art/none.h3l", "-o", "art/out.def"},
                  "spritel: error: art/none.h3l: cannot open file"},
        ErrorCase{"settings line not an integer", withLine(test::defListText(kEntries, toOut()), 2, "x"),
                  {"build", "art/proj.h3l", "--list-kind", "settings"},
                  "spritel: error: art/proj.h3l: line 2: Invalid numeric input"},
        ErrorCase{"settings block cut short", "0\r\n7\r\n", {"build", "art/proj.h3l", "--list-kind", "settings"},
                  "spritel: error: art/proj.h3l: line 3: the settings block ends early"},
        ErrorCase{"group number past 255", "a1.bmp  300+\r\n", kBuildToOut,
                  "spritel: error: art/proj.h3l: line 1: group number 300 is outside 0..255"},
        ErrorCase{"group number not a number", "a1.bmp\r\na2.bmp  x+\r\n", kBuildToOut,
                  "spritel: error: art/proj.h3l: line 2: 'x' is not a valid integer value"},
        ErrorCase{"frame type out of range", settingsProject([](BuildSettings& s) { s.frameType = 7; }), kBuild,
                  "spritel: error: art/proj.h3l: line 1: frame type 7 does not exist (choose 0 to 3)"},
        ErrorCase{"DEF type out of range", settingsProject([](BuildSettings& s) { s.defType = 10; }), kBuild,
                  "spritel: error: art/proj.h3l: line 2: DEF type 10 does not exist (choose 0 to 9)"},
        ErrorCase{"creature type out of range", settingsProject([](BuildSettings& s) { s.creatureType = 15; }), kBuild,
                  "spritel: error: art/proj.h3l: line 10: creature type 15 does not exist (choose -1 to 14)"},
        ErrorCase{"canvas size not a number",
                  settingsProject([](BuildSettings& s) {
                      // Switches the fixed canvas on, so that the width text is actually needed as
                      // a number.
                      s.fixedSize = true;
                      s.width = "abc";
                  }),
                  kBuild, "spritel: error: art/proj.h3l: line 7: canvas width 'abc' is not a whole number of 1 or more"},
        ErrorCase{"offset on without a number", settingsProject([](BuildSettings& s) { s.offsetXOn = true; }), kBuild,
                  "spritel: error: art/proj.h3l: line 14: X offset 'Auto' is not a whole number"},
        ErrorCase{"no DEF path and no -o", settingsProject([](BuildSettings& s) { s.defPath = ""; }), kBuild,
                  "spritel: error: art/proj.h3l: line 3: no DEF file path"},
        ErrorCase{"missing bitmap", test::defListText({"a1.bmp", "gone.bmp", S}, toOut()), kBuild,
                  "spritel: error: art/proj.h3l: line 17: frame 'gone.bmp': file not found"},
        ErrorCase{"raw frames of another size than 32 x 32", test::defListText(kEntries, toOut()),
                  {"build", "art/proj.h3l", "--frame-type", "3"},
                  "spritel: error: art/proj.h3l: frame 1 (a1.bmp): raw frames must be 32 x 32"},
        ErrorCase{"a group without a table entry", test::defListText(manyGroupsThenOneFrame(22), toOut()),
                  {"build", "art/proj.h3l", "--creature-type", "14"},
                  "spritel: error: art/proj.h3l: group 23 has no group number"},
        ErrorCase{"list starting with a separator", "  0+\r\na1.bmp  1+\r\n", kBuildToOut,
                  "spritel: error: art/proj.h3l: the frame list starts with a separator entry"},
        ErrorCase{"no frame entries", "\r\n\r\n", kBuildToOut,
                  "spritel: error: art/proj.h3l: the project holds no frame entries"},
        ErrorCase{"output over a frame", test::defListText(kEntries, toOut()),
                  {"build", "art/proj.h3l", "-o", "art/b1.bmp"},
                  "spritel: error: --output: the DEF file would replace the bitmap of entry 4 (b1.bmp)"}));

TEST_F(SpritelBuild, WarningsInAPipeHaveNoColours)
{
    writeProject(test::defListText(kEntries, toOut()));
    // A check mark without a border is the simplest way to get a warning from a build that still
    // succeeds.
    const auto run = spritel({"build", "art/proj.h3l", "--check", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "spritel: warning: art/proj.h3l: --check marks frames for the border, but the border is off "
                       "(--border)\n");
}

TEST_F(SpritelBuild, OptionsMayStandBeforeOrAfterTheProject)
{
    writeProject(test::defListText(kEntries, toOut()));
    // --check given twice adds up, on either side of the project's name: positions 2 and 4 are
    // both marked.
    const auto run = spritel({"build", "--check", "2", "--border", "art/proj.h3l", "--check", "4", "-q"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readFile(art() / "out.def"), expectedDef(kEntries, {}, [] {
                  BuildSettings s = toOut();
                  s.border = true;
                  return s;
              }(), {2, 4}));
}

// The marks a DefList saved give the border, as in the window; --check takes their place.
TEST_F(SpritelBuild, SavedCheckMarksBuildUnlessCheckReplacesThem)
{
    BuildSettings settings = toOut();
    settings.border = true;
    // The saved marks stand on a line of their own after the entries.
    writeProject(test::defListText(kEntries, settings) + "checked: 2,4\r\n");
    auto run = spritel({"build", "art/proj.h3l", "-q"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readFile(art() / "out.def"), expectedDef(kEntries, {}, settings, {2, 4}));

    run = spritel({"build", "art/proj.h3l", "--check", "2", "-q"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The result has mark 2 alone: --check replaces the saved marks and does not add to them.
    EXPECT_EQ(readFile(art() / "out.def"), expectedDef(kEntries, {}, settings, {2}));
}

TEST_F(SpritelBuild, DashWritesTheDefToStandardOutput)
{
    writeProject(test::defListText(kEntries, toOut()));
    const auto run = spritel({"build", "art/proj.h3l", "-o", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Bytes expected = expectedDef(kEntries, {}, toOut());
    // Uses the raw bytes of the output, since a DEF file is binary and must arrive without a
    // single change.
    EXPECT_EQ(run.outBytes, std::string(expected.begin(), expected.end()));
    // The summary moves to standard error here, as on standard output it would end up inside the
    // DEF file.
    EXPECT_NE(run.err.find("wrote standard output: 2 groups, 3 frames"), std::string::npos) << run.err;
    // -o also overrules the block's own path, so nothing may appear there.
    EXPECT_FALSE(fs::exists(art() / "out.def"));

    // Asking for a dependency file while the DEF goes to standard output is a usage error, hence 2
    // and not 1.
    EXPECT_EQ(spritel({"build", "art/proj.h3l", "-o", "-", "--depfile", "x.d"}).exitCode, 2);
}

// The output goes through a symbolic link to its target and keeps its mode; what cannot hold a
// DEF file is refused and left alone.
#ifndef _WIN32
TEST_F(SpritelBuild, OutputsAreWrittenSafely)
{
    writeProject(test::defListText(kEntries, toOut()));
    const Bytes expected = expectedDef(kEntries, {}, toOut());
    fs::create_directories(dir / "real");
    test::writeText(dir / "real" / "x.def", "old");
    // Read and write for the owner only, a mode that a newly created file would not usually have,
    // so losing it would show.
    fs::permissions(dir / "real" / "x.def", fs::perms::owner_read | fs::perms::owner_write);
    // The link's target is relative to the folder the link is in.
    fs::create_symlink("real/x.def", dir / "link.def");

    ASSERT_EQ(spritel({"build", "art/proj.h3l", "-o", "link.def", "-q"}).exitCode, 0);
    // Putting a new file in the link's place would pass the content check but turn the link into a
    // regular file.
    EXPECT_TRUE(fs::is_symlink(dir / "link.def"));
    EXPECT_EQ(readFile(dir / "real" / "x.def"), expected);
    // The mask keeps the permission bits and drops the rest of what status may report.
    EXPECT_EQ(fs::status(dir / "real" / "x.def").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // Opening a pipe for writing waits until someone reads from it, so the program has to look at
    // the kind of file before it opens it; otherwise this test would hang.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directories(dir / "folder.def");
    for (const char* refused : {"pipe", "folder.def"}) {
        const auto run = spritel({"build", "art/proj.h3l", "-o", refused});
        EXPECT_EQ(run.exitCode, 1) << refused;
        EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
    }
    // Being refused is not enough: the pipe must still be a pipe, and the folder must not hold a
    // leftover file.
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_TRUE(fs::is_empty(dir / "folder.def"));
}
#endif

// Paths as the system spells them, absolute (a drive letter and backslashes on Windows), through
// folders and files whose names are not ASCII.
TEST_F(SpritelBuild, NativeAbsolutePathsAndNonAsciiNamesWork)
{
    const fs::path folder = dir / "żółw ćma";
    fs::create_directories(folder);
    fs::copy_file(art() / "a1.bmp", folder / pathFromText("łapa 1.bmp"));
    fs::copy_file(art() / "a2.bmp", folder / pathFromText("łapa 2.bmp"));
    // make_preferred changes the path it is called on, so it works on a copy.
    const auto native = [](const fs::path& path) { return displayPath(fs::path(path).make_preferred()); };
    const auto project = folder / pathFromText("żółw.h3l");
    const auto def = folder / pathFromText("wynik ż.def");

    // The pattern fits both copied pictures, so init makes a project of one group with two frames.
    const auto init = spritel({"init", "-o", native(project), "--group", "0", native(folder / pathFromText("łapa*.bmp")), "-q"});
    ASSERT_EQ(init.exitCode, 0) << init.err;
    const auto built = spritel({"build", native(project), "-o", native(def), "-q"});
    ASSERT_EQ(built.exitCode, 0) << built.err;
    // Two records show that the frames behind the non-ASCII names were really found and built in.
    EXPECT_EQ(outlineDefFile(def).records.size(), 2u);
    EXPECT_EQ(spritel({"inspect", native(def)}).exitCode, 0);

    const auto missing = spritel({"build", native(folder / pathFromText("brak ż.h3l"))});
    EXPECT_EQ(missing.exitCode, 1);
    // The message must give the name back in the spelling it was passed in, not as replacement
    // characters.
    EXPECT_NE(missing.err.find(native(folder / pathFromText("brak ż.h3l"))), std::string::npos) << missing.err;
}

TEST_F(SpritelBuild, OutputOverTheProjectIsRefused)
{
    const std::string text = test::defListText(kEntries, toOut());
    writeProject(text);
    const auto run = spritel({"build", "art/proj.h3l", "-o", "art/proj.h3l"});
    EXPECT_EQ(run.exitCode, 1);
    // The output is refused for what it would replace; the project's text must still be complete
    // afterwards.
    EXPECT_EQ(run.err, "spritel: error: --output: the DEF file would replace the project's DefList; choose another DEF file\n");
    EXPECT_EQ(test::readText(art() / "proj.h3l"), text);
}

TEST_F(SpritelBuild, PaletteWarningsStopTheBuildUnlessAnsweredYes)
{
    // The palette is 40 steps lighter, and 40 is 0x28: colour 0 goes from #000000 to #282828, and
    // colour 3 to 43, or #2b2b2b.
    writeBitmap(art() / "b1.bmp", test::figure(2, 40));
    BuildSettings settings = toOut();
    settings.paletteCheck = true;
    writeProject(test::defListText(kEntries, settings));
    test::writeText(art() / "out.def", "old content");

    // Four colours are spelled out and the others counted. 4 + 251 makes 255 of the 256 colours;
    // the brightest one cannot get any lighter and stays equal.
    const std::string warning = "spritel: warning: " + displayPath(fs::path("art") / "b1.bmp")
                                + " (entry 4): another palette than the first frame's: "
                                "colour 0 is #282828 instead of #000000, colour 1 is #292929 instead of #010101, "
                                "colour 2 is #2a2a2a instead of #020202, colour 3 is #2b2b2b instead of #030303 "
                                "and 251 more\n";
    const auto stopped = spritel({"build", "art/proj.h3l"});
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_EQ(stopped.err, warning + "spritel: error: art/proj.h3l: frames have another palette than the first "
                                     "frame; nothing written (--yes builds anyway)\n");
    // The old file is intact, so the palettes are judged before the output is touched.
    EXPECT_EQ(test::readText(art() / "out.def"), "old content");

    const auto built = spritel({"build", "art/proj.h3l", "--yes"});
    EXPECT_EQ(built.exitCode, 0) << built.err;
    // --yes answers the question but does not hide the warning.
    EXPECT_EQ(built.err, warning);
    EXPECT_EQ(readFile(art() / "out.def"), expectedDef(kEntries, {}, settings));

    // Without the palette check the same frame is only warned about.
    const auto warned = spritel({"build", "art/proj.h3l", "--no-palette-check", "-q"});
    EXPECT_EQ(warned.exitCode, 0) << warned.err;
    // This warning is printed even with -q, unlike the one about frame sizes in the check tests.
    EXPECT_EQ(warned.err, warning);
}

// A command line that cannot be understood, with a text that its message must contain.
struct UsageCase {
    std::vector<std::string> args;
    const char* message; // a part of the first line
};

void PrintTo(const UsageCase& c, std::ostream* os)
{
    // Puts PROJECT in place of the path, so the cases are listed by the options that set them
    // apart; the empty command line gets a label of its own.
    if (c.args.empty())
        *os << "no arguments";
    for (std::size_t i = 0; i < c.args.size(); ++i)
        *os << (i ? " " : "") << (c.args[i].starts_with("art/") ? "PROJECT" : c.args[i]);
}

class SpritelUsageErrors : public SpritelBuild, public testing::WithParamInterface<UsageCase> {};

TEST_P(SpritelUsageErrors, ExitTwoAndLeaveTheOutput)
{
    // A buildable project and an old output are in place, so the arguments are the only thing
    // wrong, and a build started in spite of them would replace the old content.
    writeProject(test::defListText(kEntries, toOut()));
    test::writeText(art() / "out.def", "old content");

    const auto run = spritel(GetParam().args);

    // 2 is for a wrong command line; a fault found in the project or its files gives 1.
    EXPECT_EQ(run.exitCode, 2) << run.err;
    // Takes the whole text if there is no line end, since substr then runs to the end.
    const std::string first = run.err.substr(0, run.err.find('\n'));
    // Usage errors name the command they belong to: "spritel build: --size: ...".
    const auto& args = GetParam().args;
    // A misspelled or absent command has no name to put in front, so the message starts with the
    // program alone. A case for another command needs that command added here.
    const bool known = !args.empty() && (args[0] == "build" || args[0] == "inspect");
    EXPECT_TRUE(first.starts_with(known ? "spritel " + args[0] + ": " : "spritel: ")) << run.err;
    EXPECT_EQ(first.find("error: "), std::string::npos) << "usage errors need no label: " << run.err;
    EXPECT_NE(first.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_EQ(test::readText(art() / "out.def"), "old content");
}

// Puts the options after a valid project, so that a missing project is never the reason for the
// error.
std::vector<std::string> buildWith(std::initializer_list<std::string> options)
{
    std::vector<std::string> args{"build", "art/proj.h3l"};
    args.insert(args.end(), options);
    return args;
}

// The numbers are the first ones outside their range: 4 after frame types 0 to 3, 10 after DEF
// types 0 to 9, 15 and -2 around creature types -1 to 14, and 0 and 1025 around 1 to 1024 threads.
// Misspelled commands, options and type names must be answered with a suggestion when a name is
// close; "frobnicate" and "--bogus" are only named.
INSTANTIATE_TEST_SUITE_P(
    Arguments, SpritelUsageErrors,
    testing::Values(UsageCase{buildWith({"--frame-type", "4"}), "--frame-type"},
                    UsageCase{buildWith({"--def-type", "10"}), "--def-type"},
                    UsageCase{buildWith({"--creature-type", "15"}), "--creature-type"},
                    UsageCase{buildWith({"--creature-type=-2"}), "--creature-type"},
                    UsageCase{buildWith({"--frame-type", "one"}), "--frame-type"},
                    UsageCase{buildWith({"--size", "0x5"}), "'0x5' is not a size"},
                    UsageCase{buildWith({"--size", "5x5", "--no-size"}), "--size"},
                    UsageCase{buildWith({"--check", "0"}), "'0' is not a list position"},
                    UsageCase{buildWith({"--check", "2,5-3"}), "'5-3' is a range that runs backwards"},
                    UsageCase{buildWith({"--offset-x", "left"}), "'left' is not a whole number or \"auto\""},
                    UsageCase{buildWith({"--list-kind", "other"}), "--list-kind"},
                    UsageCase{buildWith({"-j", "0"}), "'0' is not a thread count: give a whole number from 1 to 1024"},
                    UsageCase{buildWith({"-j", "two"}), "'two' is not a thread count"},
                    UsageCase{buildWith({"--jobs", "1025"}), "'1025' is not a thread count"},
                    UsageCase{buildWith({"-j"}), "-j"},
                    UsageCase{buildWith({"--bogus"}), "unknown option '--bogus'"},
                    UsageCase{buildWith({"--shaodw"}), "unknown option '--shaodw'; did you mean --shadow?"},
                    UsageCase{buildWith({"--def-type", "crature"}),
                              "--def-type: unknown DEF type 'crature'; did you mean 'creature'? (names: map-hero, "},
                    UsageCase{buildWith({"--def-type", "1", "--def-type"}), "--def-type: a value is missing"},
                    UsageCase{{"biuld"}, "unknown command 'biuld'; did you mean 'build'?"},
                    UsageCase{{"build"}, "project"},
                    UsageCase{{"inspect"}, "file"},
                    UsageCase{{}, "a command is required (commands: build, check, init, "},
                    UsageCase{{"frobnicate"}, "frobnicate"}));

TEST_F(SpritelBuild, HelpAndVersion)
{
    const auto help = spritel({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Usage: spritel"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("inspect"), std::string::npos);
    // Type names and example commands that the main help page must show.
    for (const char* part : {"map-object", "green-dragon", "spritel init -o", "spritel ninja"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part << " in\n" << help.out;

    const auto buildHelp = spritel({"build", "--help"});
    EXPECT_EQ(buildHelp.exitCode, 0);
    for (const char* option : {"--frame-type", "--check", "--depfile", "--no-shadow", "--offset-y", "--yes"})
        EXPECT_NE(buildHelp.out.find(option), std::string::npos) << option;

    for (const char* flag : {"--version", "-V"}) {
        const auto version = spritel({flag});
        EXPECT_EQ(version.exitCode, 0) << flag;
        // Fixes only the leading "0.", so a step to 1.0 has to change this line.
        EXPECT_TRUE(version.out.starts_with("spritel 0.")) << version.out;
    }

    // The help pages carry no CLI11 decorations.
    for (const auto& page : {help.out, buildHelp.out})
        for (const char* decoration : {"{false}", "Excludes", "REQUIRED", "TEXT:"})
            EXPECT_EQ(page.find(decoration), std::string::npos) << decoration << " in\n" << page;
}

// A DefList saved by a Polish Windows program is Windows-1250 text: its frames and DEF path are
// found on any system, and the frame names keep their Polish letters as Windows-1250 bytes.
TEST_F(SpritelBuild, Windows1250ProjectFindsItsFrames)
{
    // The literal is split after the escapes because d and b are hex digits too: "\xBAd" would be
    // read as one longer escape.
    const std::string blade = "\xC5\xBA" "d\xC5\xBA" "b\xC5\x82o01.bmp"; // źdźbło01.bmp
    writeBitmap(art() / pathFromText(blade), test::figure(3));
    BuildSettings settings;
    settings.defPath = "\xC5\xBC\xC3\xB3\xC5\x82w.def"; // żółw.def
    const std::vector<std::string> entries{blade, "a1.bmp", S};
    // The whole DefList is converted, so the frame path and the DEF path both reach the program as
    // Windows-1250 bytes.
    writeProject(windows1250FromUtf8(test::defListText(entries, settings)).bytes);

    const auto run = spritel({"build", "art/proj.h3l"});

    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The DefList is named as it was given.
    EXPECT_EQ(run.err, "spritel: warning: art/proj.h3l: the file is not UTF-8 text; read as Windows-1250 (a save "
                       "writes it back so)\n");
    const Bytes def = readFile(art() / pathFromText(settings.defPath));
    // The expected file is made from the UTF-8 names, so equal bytes mean that the program decoded
    // the list back to the same text.
    EXPECT_EQ(def, expectedDef(entries, {}, settings));
    const FrameNameField name = parseDef(def).groups.at(0).names.at(0);
    // In Windows-1250 ź is 0x9F and ł is 0xB3, one byte each, which makes the name 12 bytes with
    // its ending changed to .pcx. The zeros that may follow in the field are left out of the
    // comparison.
    EXPECT_EQ(std::string(name.begin(), name.begin() + 12), std::string("\x9F" "d\x9F" "b\xB3o01.pcx", 12));
}

} // namespace
} // namespace spritel
