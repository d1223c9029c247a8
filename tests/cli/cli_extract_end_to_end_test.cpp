// Runs the built `spritel extract` and builds its output again.
#include "core/bitmap.h"
#include "core/file_io.h"
#include "core/frame_list.h"
#include "core/output_file.h"
#include "decode/def_reader.h"
#include "tests/cli/cli_test_project.h"
#include "tests/cli/run_program.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace spritel {
namespace {

const fs::path kExamples = fs::path(SPRITEL_SOURCE_DIR) / "examples";
const std::string S = kSeparatorText;

test::ProgramRun spritel(const std::vector<std::string>& args, const fs::path& cwd)
{
    return test::runProgram(SPRITEL_BINARY, args, cwd);
}

std::vector<std::string> filesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The folder is made, the summary names the project, and the printed command rebuilds the DEF.
TEST(SpritelExtract, PrintedCommandRebuildsTheDef)
{
    test::TempDir dir;
    fs::create_directory(dir / "orig");
    ASSERT_EQ(spritel({"build", (kExamples / "creature" / "creature.h3l").string(), "-o", "orig/creature.def", "-q", "-y"},
                      dir.path())
                  .exitCode,
              0);

    const auto run = spritel({"extract", "orig/creature.def", "-o", "parts/new"}, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string project = displayPath(fs::path("parts/new") / "creature.h3l");
    EXPECT_EQ(run.out, "wrote 14 pictures for 14 frames and " + project + "\n"
                       "rebuild with: spritel build " + project + " -o creature.def\n");
    EXPECT_EQ(filesIn(dir / "parts" / "new").size(), 15u);

    const auto rebuild = spritel({"build", "parts/new/creature.h3l", "-o", "creature.def", "-q"}, dir.path());
    ASSERT_EQ(rebuild.exitCode, 0) << rebuild.err;
    EXPECT_EQ(readFile(dir / "creature.def"), readFile(dir / "orig" / "creature.def"));

    const auto png = spritel({"extract", "orig/creature.def", "-o", "png", "--format", "png", "-q"}, dir.path());
    ASSERT_EQ(png.exitCode, 0) << png.err;
    EXPECT_EQ(png.out, "");
    for (const auto& name : filesIn(dir / "png"))
        EXPECT_TRUE(name == "creature.h3l" || fs::path(name).extension() == ".png") << name;
    EXPECT_EQ(spritel({"extract", "orig/creature.def", "-o", "gif", "--format", "gif"}, dir.path()).exitCode, 2);
}

// A record shared by two entries is one picture, and --share-frames shares it again.
TEST(SpritelExtract, SharedFramesComeBackWithShareFrames)
{
    test::TempDir dir;
    writeBitmap(dir / "a.bmp", test::figure(0));
    writeBitmap(dir / "b.bmp", test::figure(1));
    BuildSettings settings;
    settings.defPath = "shared.def";
    test::writeText(dir / "shared.h3l", test::defListText({"a.bmp", "b.bmp", S, "a.bmp", S}, settings));
    ASSERT_EQ(spritel({"build", "shared.h3l", "--share-frames", "-q"}, dir.path()).exitCode, 0);
    const Bytes shared = readFile(dir / "shared.def");
    ASSERT_EQ(parseDef(shared).frames.size(), 2u);

    const auto run = spritel({"extract", "shared.def", "-o", "parts"}, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("wrote 2 pictures for 3 frames"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("rebuild with: spritel build " + displayPath(fs::path("parts") / "shared.h3l")
                           + " -o shared.def --share-frames\n"),
              std::string::npos)
        << run.out;

    ASSERT_EQ(spritel({"build", "parts/shared.h3l", "-o", "again.def", "--share-frames", "-q"}, dir.path()).exitCode, 0);
    EXPECT_EQ(readFile(dir / "again.def"), shared);
    ASSERT_EQ(spritel({"build", "parts/shared.h3l", "-o", "apart.def", "-q"}, dir.path()).exitCode, 0);
    EXPECT_EQ(parseDef(readFile(dir / "apart.def")).frames.size(), 3u);
}

// DIR/whole.def, one frame in one group, built by the program from DIR/p.h3l.
void buildOneFrameDef(const fs::path& dir)
{
    writeBitmap(dir / "a.bmp", test::figure(0));
    BuildSettings settings;
    settings.defPath = "whole.def";
    test::writeText(dir / "p.h3l", test::defListText({"a.bmp", S}, settings));
    ASSERT_EQ(spritel({"build", "p.h3l", "-q"}, dir).exitCode, 0);
}

// A DEF cut short is reported with the byte of its first fault, and no folder or file appears.
TEST(SpritelExtract, DamagedDefWritesNothing)
{
    test::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(buildOneFrameDef(dir.path()));
    const Bytes whole = readFile(dir / "whole.def");
    writeFileAtomically(dir / "cut.def", std::span(whole.data(), whole.size() - 3));

    const auto run = spritel({"extract", "cut.def", "-o", "parts"}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("spritel: error: cut.def: byte ", 0), 0u) << run.err;
    EXPECT_FALSE(fs::exists(dir / "parts"));
}

// A DEF no project can express comes apart into pictures and a listing, with a note saying why;
// --pictures-only asks for that for any DEF. A project whose rebuild would differ says how.
TEST(SpritelExtract, PicturesOnlyAndDifferencesAreSaid)
{
    test::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(buildOneFrameDef(dir.path()));
    Bytes odd = readFile(dir / "whole.def");
    odd[0] = 0x30; // a type code no DEF type gives
    writeFileAtomically(dir / "odd.def", odd);

    const auto run = spritel({"extract", "odd.def", "-o", "odd"}, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "wrote 1 picture for 1 frame and " + (fs::path("odd") / "odd.txt").string()
                           + "\nnote: pictures only, no project: its type code 48 is none a DEF type gives (64 to 73)\n");
    EXPECT_EQ(filesIn(dir / "odd"), (std::vector<std::string>{"a.bmp", "odd.txt"}));

    const auto asked = spritel({"extract", "whole.def", "-o", "listed", "--pictures-only"}, dir.path());
    EXPECT_EQ(asked.exitCode, 0) << asked.err;
    EXPECT_EQ(filesIn(dir / "listed"), (std::vector<std::string>{"a.bmp", "whole.txt"}));

    // Bytes after the last record: the rebuild cannot give them back, and says so.
    Bytes tail = readFile(dir / "whole.def");
    tail.insert(tail.end(), {'x', 'y', 'z'});
    writeFileAtomically(dir / "tail.def", tail);
    const auto told = spritel({"extract", "tail.def", "-o", "tail"}, dir.path());
    EXPECT_EQ(told.exitCode, 0) << told.err;
    EXPECT_NE(told.out.find("note: the rebuilt DEF will not be the same byte for byte:\n  it holds 3 bytes after its "
                            "last record\nrebuild with: "),
              std::string::npos)
        << told.out;
}

} // namespace
} // namespace spritel
