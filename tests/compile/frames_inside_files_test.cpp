// Entries that name a frame inside a file: Aseprite frames and sheet cells build the same DEF as
// the same pictures saved one by one, with the role layers' shadow and border.
#include "compile/def_build.h"
#include "compile/project_lint.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/output_file.h"
#include "core/png_writer.h"
#include "core/sheet_grid.h"
#include "tests/support/aseprite_writer.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace spritel {
namespace {

using test::AseCel;
using test::AseFrame;
using test::AseLayer;
using test::AsepriteFields;
using test::TempDir;

constexpr std::int32_t kWidth = 4;
constexpr std::int32_t kHeight = 3;

struct Build {
    TempDir dir;
    Project project;
    BuildReporter quiet;

    Build()
    {
        project.folder = dir.path();
        project.settings.defPath = "out.def";
    }
    void write(const std::string& name, const Bytes& file) { writeFileAtomically(dir / name, file); }
    Bytes build()
    {
        buildDef(project, quiet);
        return readFile(dir / "out.def");
    }
    std::string failure()
    {
        try {
            buildDef(project, quiet);
        } catch (const Error& e) {
            return e.what();
        }
        return "built";
    }
};

AseLayer visibleLayer(std::string name)
{
    AseLayer layer;
    layer.name = std::move(name);
    return layer;
}

AseCel celOf(std::uint16_t layer, Bytes pixels)
{
    AseCel cel;
    cel.layer = layer;
    cel.width = kWidth;
    cel.height = kHeight;
    cel.pixels = std::move(pixels);
    return cel;
}

// An indexed sprite of three frames whose transparent index is 3: layer 0 a shadow, layer 1 the
// body, layer 2 a border that has pixels on frame 2 only. Index 0 is drawn nowhere.
Bytes indexedSprite()
{
    AsepriteFields fields;
    fields.width = kWidth;
    fields.height = kHeight;
    fields.depth = 8;
    fields.transparentIndex = 3;
    const Palette grey = test::greyPalette();
    fields.palette.assign(grey.begin(), grey.end());
    fields.layers = {visibleLayer("shadow"), visibleLayer("body"), visibleLayer("Border")};
    for (std::uint8_t f = 0; f < 3; ++f) {
        AseFrame frame;
        Bytes shadow(kWidth * kHeight, 3), body(kWidth * kHeight, 3), border(kWidth * kHeight, 3);
        shadow[8] = shadow[9] = 9; // the bottom row's first two pixels
        body[0] = static_cast<std::uint8_t>(20 + f);
        body[5] = 30;
        body[9] = 40; // over the shadow
        if (f == 1)
            border[11] = 50;
        frame.cels = {celOf(0, shadow), celOf(1, body), celOf(2, border)};
        fields.frames.push_back(frame);
    }
    return test::buildAseprite(fields);
}

// What frame f of that sprite is, drawn by hand: the transparent index as 0, the shadow as 4
// where the body draws nothing.
Bitmap expectedFrame(std::uint8_t f)
{
    Bitmap b(kWidth, kHeight);
    b.palette = test::greyPalette();
    b.pixels[0] = static_cast<std::uint8_t>(20 + f);
    b.pixels[5] = 30;
    b.pixels[8] = 4;
    b.pixels[9] = 40;
    return b;
}

void creatureSettings(Project& project)
{
    project.settings.frameType = 0;
    project.settings.shadow = true;
    project.settings.border = true;
}

TEST(FramesInsideFiles, AsepriteFramesBuildAsTheirPicturesWithShadowAndBorderLayers)
{
    Build frames, pictures;
    creatureSettings(frames.project);
    creatureSettings(pictures.project);
    frames.write("hero.aseprite", indexedSprite());
    frames.project.frames.setEntries({"hero.aseprite#1", "hero.aseprite#2", kSeparatorText, "hero.aseprite#3", "hero.aseprite#1"});
    // The same frames one by one, named as the build names frames of a file, marked where the
    // border layer has pixels.
    for (std::uint8_t f = 0; f < 3; ++f)
        pictures.write("hero0" + std::to_string(f + 1) + ".bmp", encodeBitmap(expectedFrame(f)));
    pictures.project.frames.setEntries({"hero01.bmp", "hero02.bmp", kSeparatorText, "hero03.bmp", "hero01.bmp"});
    pictures.project.frames.setChecked(1, true);

    EXPECT_EQ(frames.build(), pictures.build());

    // Without role layers both are drawn as layers: the shadow's index 9 and the border's 50.
    frames.project.colours.roleLayers = false;
    const Bytes plain = frames.build();
    EXPECT_NE(plain, pictures.build());
}

TEST(FramesInsideFiles, SheetCellsBuildAsTheirPictures)
{
    // A sheet of two cells side by side with a column of spacing, true colour and indexed.
    Bitmap sheet(2 * kWidth + 1, kHeight);
    sheet.palette = test::greyPalette();
    for (std::size_t i = 0; i < sheet.pixels.size(); ++i)
        sheet.pixels[i] = static_cast<std::uint8_t>(i % 3 == 0 ? 0 : 8 + i);
    Build cells, pictures;
    cells.write("sheet.png", encodePng(sheet));
    cells.project.frames.setEntries({"sheet.png#5,0,4,3", "sheet.png#0,0,4,3"});
    pictures.write("sheet01.bmp", encodeBitmap(cutCell(sheet, {5, 0, kWidth, kHeight})));
    pictures.write("sheet02.bmp", encodeBitmap(cutCell(sheet, {0, 0, kWidth, kHeight})));
    pictures.project.frames.setEntries({"sheet01.bmp", "sheet02.bmp"});
    for (Build* build : {&cells, &pictures})
        build->project.settings.frameType = 2;
    EXPECT_EQ(cells.build(), pictures.build());
}

TEST(FramesInsideFiles, PartsThatAreNotThereNameTheEntryAndKeepTheDef)
{
    Bitmap sheet(kWidth, kHeight);
    sheet.palette = test::greyPalette();
    sheet.pixels[0] = 9;
    const struct {
        const char* entry;
        const char* message;
    } cases[] = {
        {"hero.aseprite#4", "hero.aseprite#4: the file has 3 frames"},
        {"hero.aseprite", "hero.aseprite: holds 3 frames; name one as hero.aseprite#1 and on"},
        {"hero.aseprite#0,0,1,1", "an Aseprite file's frames are named by number"},
        {"sheet.bmp#2", "sheet.bmp#2: is not an Aseprite file"},
        {"sheet.bmp#1,0,4,3", "sheet.bmp#1,0,4,3: the cell does not lie wholly on the picture of 4 x 3 pixels"},
        {"gone.aseprite#1", "gone.aseprite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        Build build;
        build.project.settings.frameType = 2;
        build.write("hero.aseprite", indexedSprite());
        build.write("sheet.bmp", encodeBitmap(sheet));
        build.write("out.def", Bytes{'o', 'l', 'd'});
        build.project.frames.setEntries({c.entry});
        const std::string failure = build.failure();
        EXPECT_TRUE(failure.starts_with("entry 1: ")) << failure;
        EXPECT_NE(failure.find(c.message), std::string::npos) << failure;
        EXPECT_EQ(readFile(build.dir / "out.def"), (Bytes{'o', 'l', 'd'}));
    }
}

TEST(FramesInsideFiles, CheckTellsOfATransparentIndexOtherThanZeroOncePerFile)
{
    Build build;
    build.project.settings.frameType = 2;
    build.write("hero.aseprite", indexedSprite());
    build.project.frames.setEntries({"hero.aseprite#1", "hero.aseprite#2", "hero.aseprite#5"});
    LintInput input;
    input.project = build.project;
    input.entryLines = {1, 2, 3};
    std::vector<std::string> found;
    for (const auto& finding : lintProject(input))
        found.push_back(std::to_string(finding.line) + ": " + finding.message);
    EXPECT_EQ(found, (std::vector<std::string>{
                         "1: frame 'hero.aseprite#1': the sprite's transparent index is 3: it becomes index 0, and "
                         "pixels drawn in index 0 show as transparent",
                         "3: frame 'hero.aseprite#5': " + displayPath(build.dir / "hero.aseprite") + "#5: the file has 3 frames"}));
}

} // namespace
} // namespace spritel
