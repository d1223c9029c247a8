// The bundled example projects: the checked-in files are what the generator makes, and the
// command builds them from any folder.
#include "core/aseprite_compose.h"
#include "decode/def_reader.h"
#include "decode/frame_canvas.h"
#include "core/file_io.h"
#include "tests/cli/cli_test_project.h"
#include "tests/cli/run_program.h"
#include "tests/support/test_support.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace fs = std::filesystem;

namespace spritel {
namespace {

// Read in place from the source tree; what the tests write goes to temporary folders.
const fs::path kExamples = fs::path(SPRITEL_SOURCE_DIR) / "examples";

TEST(BundledExamples, CheckedInFilesAreWhatTheGeneratorWrites)
{
    // The generator writes into an empty folder, and the walk over that folder looks up each file
    // under the same relative path in the examples, comparing byte for byte.
    test::TempDir out;
    ASSERT_EQ(test::runProgram(SPRITEL_EXAMPLE_GEN, {out.path().string()}, out.path()).exitCode, 0);

    std::size_t compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out.path())) {
        if (!entry.is_regular_file())
            continue;
        const auto relative = fs::relative(entry.path(), out.path());
        // Fatal, so that the comparison below has a checked-in file to read.
        ASSERT_TRUE(fs::exists(kExamples / relative)) << relative << " is not checked in";
        EXPECT_EQ(readFile(kExamples / relative), readFile(entry.path())) << relative << " differs: regenerate";
        ++compared;
    }
    // Had the generator written nothing, the loop would have compared nothing and passed.
    EXPECT_GT(compared, 0u);
}

// The working folder holds none of the frames, so the build passes only if their names are
// resolved from the project's folder. The relative `-o` path, on the other hand, lands in the
// working folder.
TEST(BundledExamples, CreatureBuildsFromAnotherFolder)
{
    test::TempDir out;
    const auto run = test::runProgram(
        SPRITEL_BINARY, {"build", (kExamples / "creature" / "creature.h3l").string(), "-o", "creature.def"}, out.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const auto info = parseDef(readFile(out / "creature.def"));
    std::vector<std::uint32_t> numbers;
    for (const auto& group : info.groups)
        numbers.push_back(group.number);
    // Group numbers are not positions: they have gaps, and group 5 is the fourth in the list.
    EXPECT_EQ(numbers, (std::vector<std::uint32_t>{0, 2, 3, 5, 12}));
    EXPECT_EQ(info.typeCode, 0x42u);

    const auto preview = test::runProgram(SPRITEL_BINARY, {"preview", "creature.def", "--group", "5", "-o", "death.gif"},
                                          out.path());
    ASSERT_EQ(preview.exitCode, 0) << preview.err;
    EXPECT_EQ(preview.out, "wrote death.gif: group 5, 3 frames at 10 frames a second\n");
    // Each GIF frame, decoded by giflib, is the DEF's frame on its canvas.
    int error = 0;
    // DGifCloseFile wants an error pointer as well, so it cannot be the deleter itself. A
    // unique_ptr does not call its deleter on null, so a failed open is not closed.
    const auto close = [](GifFileType* g) { int ignored = 0; DGifCloseFile(g, &ignored); };
    std::unique_ptr<GifFileType, decltype(close)> gif(DGifOpenFileName((out / "death.gif").string().c_str(), &error), close);
    ASSERT_NE(gif, nullptr) << GifErrorString(error);
    // Reads the whole file; the image count and the SavedImages used below are only complete after
    // it.
    ASSERT_EQ(DGifSlurp(gif.get()), GIF_OK);
    const auto& death = *std::find_if(info.groups.begin(), info.groups.end(), [](const auto& g) { return g.number == 5; });
    ASSERT_EQ(static_cast<std::size_t>(gif->ImageCount), death.offsets.size());
    for (std::size_t f = 0; f < death.offsets.size(); ++f) {
        // A group refers to its frames by file offset, not by index, so the record is searched for
        // by that offset.
        const auto record = std::find_if(info.frames.begin(), info.frames.end(),
                                         [&](const auto& r) { return r.offset == death.offsets[f]; });
        // The record's frame is laid out on the full canvas to match the GIF image. The empty
        // palette is enough, as only pixel indices are compared.
        const Bitmap expected = frameOnCanvas(record->frame, info.width, info.height, Palette{});
        const SavedImage& image = gif->SavedImages[f];
        // RasterBits is a bare pointer without a length, so the number of bytes to compare comes
        // from the expected canvas.
        EXPECT_EQ(Bytes(image.RasterBits, image.RasterBits + expected.pixels.size()), expected.pixels) << "frame " << f;
    }
    // A group the DEF does not have is an error that lists the ones it has.
    const auto missing = test::runProgram(SPRITEL_BINARY, {"preview", "creature.def", "--group", "7", "-o", "x.gif"},
                                          out.path());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("has no group 7 (its groups: 0, 2, 3, 5, 12)"), std::string::npos) << missing.err;
}

// The rendered ball: true-colour PNG frames onto one made palette, its soft shadow as index 4,
// and the same frames converted to 8-bit BMPs that build the same DEF.
TEST(BundledExamples, RenderedFramesBuildWithAMadePalette)
{
    test::TempDir out;
    const std::string project = (kExamples / "render" / "render.h3l").string();
    const auto run = test::runProgram(
        SPRITEL_BINARY, {"build", project, "--quantize", "--shadow-from-alpha", "-o", "ball.def"}, out.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("mapped 8 true-colour frames onto the palette"), std::string::npos) << run.out;

    const Bytes def = readFile(out / "ball.def");
    const auto info = parseDef(def);
    ASSERT_EQ(info.frames.size(), 8u);
    // Counts pixels over all frames: `shadow` those of index 4, `fixedRole` those of 1, 2, 3, 5, 6
    // or 7. The first must occur; the second must not, or the picture's own colours would have
    // been mapped onto indices below 8 that are kept apart from them.
    std::size_t shadow = 0, fixedRole = 0;
    for (const auto& frame : info.frames)
        for (const auto index : frame.frame.box.pixels) {
            shadow += index == 4;
            fixedRole += index != 0 && index != 4 && index < 8;
        }
    EXPECT_GT(shadow, 0u);
    EXPECT_EQ(fixedRole, 0u);

    // convert writes the frames as the build maps them; a palette file then maps them exactly.
    std::vector<std::string> convert{"convert", "--quantize", "--shadow-from-alpha", "-o", "bmp"};
    // Names ball01.png to ball08.png by absolute path, since convert runs in the temporary folder.
    for (int f = 1; f <= 8; ++f)
        convert.push_back((kExamples / "render" / ("ball0" + std::to_string(f) + ".png")).string());
    fs::create_directories(out / "bmp");
    const auto converted = test::runProgram(SPRITEL_BINARY, convert, out.path());
    ASSERT_EQ(converted.exitCode, 0) << converted.err;
    // The project is copied next to the converted frames, because its frame names are looked up
    // from its own folder.
    test::writeText(out / "bmp" / "render.h3l", test::readText(kExamples / "render" / "render.h3l"));
    std::string list = test::readText(out / "bmp" / "render.h3l");
    // Searches from the start each time and ends once no ".png" is left, which the replacement
    // cannot bring back.
    for (std::size_t at; (at = list.find(".png")) != std::string::npos;)
        list.replace(at, 4, ".bmp");
    test::writeText(out / "bmp" / "render.h3l", list);
    // Built without `--quantize` or `--shadow-from-alpha`: the frames are 8-bit by now and already
    // hold the shadow index.
    const auto rebuilt = test::runProgram(SPRITEL_BINARY, {"build", "bmp/render.h3l", "-o", "again.def"}, out.path());
    ASSERT_EQ(rebuilt.exitCode, 0) << rebuilt.err;
    const auto again = parseDef(readFile(out / "again.def"));
    // Equal indices mean equal colours only under the same palette, so both are compared.
    EXPECT_EQ(again.palette, info.palette);
    for (std::size_t f = 0; f < 8; ++f)
        EXPECT_EQ(again.frames[f].frame.box.pixels, info.frames[f].frame.box.pixels) << "frame " << f + 1;
}

// From Aseprite in three commands: init --tags makes a group per tag, and the DEF's frames are
// the sprite's frames as composed, the shadow layer's pixels as the shadow index.
TEST(BundledExamples, AsepriteCreatureFromItsTagsBuildsItsComposedFrames)
{
    test::TempDir out;
    const fs::path sprite = kExamples / "aseprite" / "creature.aseprite";
    const auto init = test::runProgram(
        SPRITEL_BINARY, {"init", "-o", "hero.h3l", "--def-type", "creature", "--tags", sprite.string()}, out.path());
    ASSERT_EQ(init.exitCode, 0) << init.err;
    EXPECT_EQ(init.out, "wrote hero.h3l: 2 groups, 7 frames\n");
    // No `-o` here: the DEF is expected as hero.def, beside the project.
    const auto build = test::runProgram(SPRITEL_BINARY, {"build", "hero.h3l"}, out.path());
    ASSERT_EQ(build.exitCode, 0) << build.err;

    const auto info = parseDef(readFile(out / "hero.def"));
    ASSERT_EQ(info.groups.size(), 2u);
    EXPECT_EQ(info.groups[0].number, 0u); // the tags' user data: "group 0", "group 12"
    EXPECT_EQ(info.groups[1].number, 12u);
    const AsepriteSprite parsed = parseAseprite(readFile(sprite), "creature.aseprite");
    // Counts on across the groups and is not reset for each one, so the groups together must hold
    // the sprite's frames in their own order.
    std::size_t frame = 0;
    for (const auto& group : info.groups)
        for (const auto offset : group.offsets) {
            // Names the frame in a failure message; it is taken before `composeFrame` below moves
            // the counter on.
            SCOPED_TRACE(frame);
            const auto record = std::find_if(info.frames.begin(), info.frames.end(),
                                             [&](const auto& r) { return r.offset == offset; });
            const AsepriteFrame composed = composeFrame(parsed, frame++);
            Bitmap expected = std::get<Bitmap>(composed.picture);
            std::size_t shadowPixels = 0;
            // The mask becomes index 4 only where the composed picture is still 0, the transparent
            // index. A pixel with art over the shadow keeps the art's index.
            for (std::size_t i = 0; i < expected.pixels.size(); ++i)
                if (composed.shadowMask[i] && expected.pixels[i] == 0) {
                    expected.pixels[i] = 4;
                    ++shadowPixels;
                }
            // Without any shadow pixel in a frame, the comparison below would say nothing about
            // the shadow.
            EXPECT_GT(shadowPixels, 0u);
            EXPECT_EQ(frameOnCanvas(record->frame, info.width, info.height, Palette{}).pixels, expected.pixels);
        }
    // The groups have used up every frame of the sprite, none left over.
    EXPECT_EQ(frame, parsed.frameCount());
}

} // namespace
} // namespace spritel
