// Runs the built `spritel preview` on crafted DEF files: a small file declaring a huge canvas or
// using one record many times is refused at once with the size it would need, or previewed a
// frame at a time; contact sheets wrap into rows.
#include "compile/def_container.h"
#include "core/file_io.h"
#include "core/output_file.h"
#include "encode/raw_format.h"
#include "tests/cli/cli_test_project.h"
#include "tests/cli/run_program.h"
#include "tests/support/test_support.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace fs = std::filesystem;

namespace spritel {
namespace {

test::ProgramRun spritel(const std::vector<std::string>& args, const fs::path& cwd)
{
    return test::runProgram(SPRITEL_BINARY, args, cwd);
}

// A DEF of a width x height canvas whose groups show one 32 x 32 record `frames[g]` times each:
// a file of a few KiB however large the canvas and however many frames.
void writeDef(const fs::path& path, std::int32_t width, std::int32_t height, const std::vector<std::size_t>& frames)
{
    Palette palette{};
    palette[9] = {20, 10, 200, 0};
    std::vector<DefGroupBlock> groups;
    std::vector<Bytes> records;
    for (std::size_t g = 0; g < frames.size(); ++g) {
        groups.push_back({static_cast<std::uint32_t>(g), std::vector<FrameNameField>(frames[g])});
        for (std::size_t f = 0; f < frames[g]; ++f)
            records.push_back(encodeRawFrame(Bitmap(32, 32, 9), "frame"));
    }
    writeFileAtomically(path, assembleDef(0x42, width, height, palette, groups, records, true));
}

std::pair<std::uint32_t, std::uint32_t> pngSize(const fs::path& path)
{
    const Bytes png = readFileStart(path, 24);
    const auto word = [&](std::size_t at) {
        return std::uint32_t{png.at(at)} << 24 | std::uint32_t{png.at(at + 1)} << 16 | std::uint32_t{png.at(at + 2)} << 8
               | png.at(at + 3);
    };
    return {word(16), word(20)};
}

// Refused before anything of the size is allocated: the message names the file and the size, and
// the output already there is left as it was.
TEST(SpritelPreview, HugeCanvasesAndSheetsAreRefusedWithTheSizeTheyWouldNeed)
{
    const struct {
        const char* what;
        std::int32_t width, height;
        std::vector<std::size_t> frames;
        bool sheet;
        const char* message;
    } cases[] = {
        {"canvas past a picture, GIF", 60000, 60000, {1}, false,
            "crafted.def: canvas 60000 x 60000 needs 3600000000 bytes (3.4 GiB); a picture may take at most"},
        {"canvas past a picture, sheet", 60000, 60000, {1}, true,
            "crafted.def: canvas 60000 x 60000 needs 3600000000 bytes (3.4 GiB)"},
        {"sheet past a picture", 20000, 20000, {1}, true,
            "crafted.def: contact sheet 20090 x 20032 needs 1609771520 bytes (1.5 GiB)"},
        {"many entries of one record", 4000, 4000, {100}, true,
            "crafted.def: contact sheet 4090 x 402606 needs 6586634160 bytes (6.1 GiB)"},
        {"canvas wider than an int holds, sheet", 2147483647, 1, {2}, true,
            "crafted.def: canvas 2147483647 x 1: a side of more than 16777216 pixels cannot be held"},
        {"canvas wider than an int holds, GIF", 2147483647, 1, {2}, false,
            "crafted.def: canvas 2147483647 x 1: a side of more than 16777216 pixels cannot be held"},
        {"GIF side past 65535", 70000, 10, {1}, false,
            "crafted.def: canvas 70000 x 10 cannot be a GIF: a GIF's sides are 1 to 65535 pixels"},
        {"empty canvas", 0, 0, {1}, true, "crafted.def: canvas 0 x 0 is not valid"},
        {"negative canvas", -5, 10, {1}, false, "crafted.def: canvas -5 x 10 is not valid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        writeDef(dir / "crafted.def", c.width, c.height, c.frames);
        test::writeText(dir / "out", "kept");
        const auto run = c.sheet ? spritel({"preview", "crafted.def", "--sheet", "-o", "out"}, dir.path())
                                 : spritel({"preview", "crafted.def", "--group", "0", "-o", "out"}, dir.path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err.rfind(std::string("spritel: error: ") + c.message, 0), 0u) << run.err;
        EXPECT_EQ(test::readText(dir / "out"), "kept");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2) << "nothing left behind";
    }
}

// The rows of a sheet stop at --width (4,096 pixels unless told), a group going on over as many
// rows as it needs; a canvas too wide for one row still gets a row of one frame.
TEST(SpritelPreview, SheetRowsWrapAtTheWidthGroupAfterGroup)
{
    const struct {
        const char* what;
        std::int32_t width;
        std::vector<std::size_t> frames;
        std::vector<std::string> widthOption;
        std::uint32_t sheetWidth, sheetHeight; // cells 102 wide, canvas height + 26 high
    } cases[] = {
        {"3,000 frames in rows of 39", 32, {3000}, {}, 6 + 78 + 39 * 102, 6 + 77 * 58},
        {"--width 400: 3 a row, 7 and 2 frames on 3 and 1 rows", 32, {7, 2}, {"--width", "400"}, 6 + 78 + 3 * 102,
            6 + 4 * 58},
        {"a canvas wider than GIFs go, one a row", 70000, {2}, {}, 6 + 78 + 70006, 6 + 2 * 58},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        writeDef(dir / "crafted.def", c.width, 32, c.frames);
        std::vector<std::string> args{"preview", "crafted.def", "--sheet", "-o", "sheet.png"};
        args.insert(args.end(), c.widthOption.begin(), c.widthOption.end());
        const auto run = spritel(args, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(pngSize(dir / "sheet.png"), std::make_pair(c.sheetWidth, c.sheetHeight));
    }
    test::TempDir dir;
    writeDef(dir / "crafted.def", 32, 32, {2});
    const auto zero = spritel({"preview", "crafted.def", "--sheet", "--width", "0", "-o", "sheet.png"}, dir.path());
    EXPECT_NE(zero.exitCode, 0);
    EXPECT_NE(zero.err.find("--width: '0' is not a width"), std::string::npos) << zero.err;
}

// Many entries of one record make an animation of that many frames, written one at a time.
TEST(SpritelPreview, ManyEntriesOfOneRecordMakeEveryFrame)
{
    test::TempDir dir;
    writeDef(dir / "crafted.def", 600, 500, {40});
    const auto run = spritel({"preview", "crafted.def", "--group", "0", "-o", "all.gif"}, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "wrote all.gif: group 0, 40 frames at 10 frames a second\n");
    int error = 0;
    const auto close = [](GifFileType* g) { int ignored = 0; DGifCloseFile(g, &ignored); };
    std::unique_ptr<GifFileType, decltype(close)> gif(DGifOpenFileName((dir / "all.gif").string().c_str(), &error), close);
    ASSERT_NE(gif, nullptr) << GifErrorString(error);
    ASSERT_EQ(DGifSlurp(gif.get()), GIF_OK);
    EXPECT_EQ(gif->ImageCount, 40);
    EXPECT_EQ(gif->SWidth, 600);
    EXPECT_EQ(gif->SHeight, 500);
    EXPECT_EQ(gif->SavedImages[39].RasterBits[0], 9) << "the record's pixels in the last frame too";
}

} // namespace
} // namespace spritel
