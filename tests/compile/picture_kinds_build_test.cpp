// Frames as artists have them: indexed pictures of every kind build the same DEF as 8-bit BMPs,
// and true-colour frames are mapped onto one palette.
#include "compile/def_build.h"
#include "compile/frame_colours.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/output_file.h"
#include "core/png_writer.h"
#include "decode/def_reader.h"
#include "palette/colour_mapping.h"
#include "tests/support/picture_files.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <random>

namespace spritel {
namespace {

using test::TempDir;

// Indices 0 (transparent) and 8..255 only, on a grey palette whose entries are all distinct.
Bitmap frame(unsigned seed, std::int32_t width = 14, std::int32_t height = 11)
{
    // mt19937 gives the same sequence for a seed on every platform, so frame(1) is one fixed
    // picture in every run. The pixels use plain remainders, as the standard distributions may
    // differ between libraries.
    std::mt19937 rng(seed);
    Bitmap b(width, height);
    b.palette = test::greyPalette();
    // About one pixel in three becomes 0. The rest draw a second number, which lands in 8 + 0 to 8
    // + 247 = 255, so the cast to a byte loses nothing and 1..7 never appear.
    for (auto& pixel : b.pixels)
        pixel = rng() % 3 == 0 ? 0 : static_cast<std::uint8_t>(8 + rng() % 248);
    return b;
}

// The same picture in true colour: index 0 see-through, every other index its palette colour.
RgbaImage trueColour(const Bitmap& b)
{
    RgbaImage image(b.width, b.height);
    for (std::int32_t y = 0; y < b.height; ++y)
        for (std::int32_t x = 0; x < b.width; ++x) {
            const auto& entry = b.palette[b.at(x, y)];
            const auto pixel = image.at(x, y);
            pixel[0] = entry.red;
            pixel[1] = entry.green;
            pixel[2] = entry.blue;
            // Only alpha tells index 0 apart here: its palette colour is still written to the
            // pixel, so a reader has to go by alpha and not by colour.
            pixel[3] = b.at(x, y) == 0 ? 0 : 255;
        }
    return image;
}

// Each instance has a folder of its own, so two builds in one test can use the same file names
// without meeting.
struct Build {
    TempDir dir;
    Project project;
    BuildReporter quiet;

    Build()
    {
        project.folder = dir.path();
        project.settings.defPath = "out.def";
    }
    // The order of calls is the order of the frames, since each file is appended to the project's
    // entries as it is written.
    void add(const std::string& name, const Bytes& file)
    {
        writeFileAtomically(dir / name, file);
        project.frames.append(name);
    }
    // Reads the DEF back from disk, so the comparison covers what was really written. An Error
    // from buildDef passes through to the caller, and a repeated call builds from the same project
    // again.
    Bytes build()
    {
        buildDef(project, quiet);
        return readFile(dir / "out.def");
    }
};

TEST(PictureKindsBuild, IndexedPngAndExactTrueColourBuildTheSameDefAsBmps)
{
    for (const int frameType : {0, 2}) {
        SCOPED_TRACE(frameType);
        const Bitmap a = frame(1), b = frame(2), c = frame(3);
        // The remainder keeps index 0 and folds the others into 8..15: 200 becomes 8 and 255
        // becomes 15. Each then fits in four bits and in a palette of 16 entries.
        Bitmap d = frame(8); // 4-bit pixels: 0 and 8..15
        for (auto& pixel : d.pixels)
            pixel = pixel == 0 ? 0 : static_cast<std::uint8_t>(8 + pixel % 8);
        Build bmps, mixed;
        for (Build* build : {&bmps, &mixed})
            build->project.settings.frameType = frameType;
        // Names of 12 characters: the frame name keeps the first 8, whatever the extension.
        bmps.add("frame__a.bmp", encodeBitmap(a));
        bmps.add("frame__b.bmp", encodeBitmap(b));
        bmps.add("frame__c.bmp", encodeBitmap(c));
        bmps.add("frame__d.bmp", encodeBitmap(d));
        mixed.add("frame__a.bmp", encodeBitmap(a));
        mixed.add("frame__b.png", encodePng(b));
        // This frame loses its indices and has to get them back from its colours. That works
        // exactly because no two entries of the grey palette are alike.
        mixed.add("frame__c.png", encodePng(trueColour(c)));
        mixed.add("frame__d.bmp", test::buildBmp({.infoSize = 40, .width = d.width, .height = d.height, .bitCount = 4,
                                                  .compression = 0, .colorsUsed = 16, .masks = {},
                                                  .palette = test::paletteEntries(d.palette, 16),
                                                  .pixels = test::packRows(d, 4, 4, true)}));

        const Bytes expected = bmps.build();
        EXPECT_EQ(mixed.build(), expected);
        EXPECT_EQ(mixed.build(), expected) << "the second build maps the same way";
    }
}

TEST(PictureKindsBuild, QuantizedFramesShareOnePaletteThatKeepsTheirColours)
{
    Build build;
    build.project.colours.quantize = true;
    // Two frames with a few colours each (fewer than 248 together: kept exactly).
    Bitmap a = frame(4), b = frame(5);
    // Folds the indices into 8..47: 200 becomes 8 and 255 becomes 23. Both frames use the same
    // palette, so together they have at most 40 opaque colours.
    for (auto* f : {&a, &b})
        for (auto& pixel : f->pixels)
            pixel = pixel == 0 ? 0 : static_cast<std::uint8_t>(8 + pixel % 40);
    build.add("a.png", encodePng(trueColour(a)));
    build.add("b.png", encodePng(trueColour(b)));

    const DefFileInfo def = parseDef(build.build());
    for (std::size_t i = 0; i < 8; ++i) // the fixed-role colours of a project without 8-bit frames
        EXPECT_EQ(def.palette[i], (std::array<std::uint8_t, 3>{specialColours()[i].red, specialColours()[i].green,
                                                               specialColours()[i].blue}));
    const Bitmap* sources[] = {&a, &b};
    for (std::size_t f = 0; f < 2; ++f) {
        const auto& decoded = def.frames[f].frame;
        const auto& header = decoded.header;
        for (std::uint32_t y = 0; y < header.height; ++y)
            for (std::uint32_t x = 0; x < header.width; ++x) {
                const std::uint8_t index = decoded.box.at(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
                // The decoded box may be smaller than the picture, so its margins are added back
                // to find the source pixel. With a left margin of 2, box column 0 is source column
                // 2.
                const std::uint8_t source = sources[f]->pixelOr0(static_cast<std::int32_t>(x) + header.leftMargin,
                                                                 static_cast<std::int32_t>(y) + header.topMargin);
                if (source == 0) {
                    EXPECT_EQ(index, 0);
                    continue;
                }
                ASSERT_GE(index, 8) << "an opaque pixel took a fixed-role index";
                // Indices may be numbered anew by the quantizer, so colours are compared and not
                // indices. Red stands for all three channels because the palette is grey.
                EXPECT_EQ(def.palette[index][0], sources[f]->palette[source].red);
            }
    }
}

TEST(PictureKindsBuild, TrueColourWithoutAPaletteNamesTheFrameAndWritesNothing)
{
    Build build;
    build.add("render.png", encodePng(trueColour(frame(6))));
    // Stands in for the DEF of an earlier build; its three bytes must still be there after the
    // failure.
    writeFileAtomically(build.dir / "out.def", std::string("old"));
    try {
        build.build();
        FAIL() << "built";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("render.png"), std::string::npos) << e.what();
    }
    EXPECT_EQ(readFile(build.dir / "out.def"), (Bytes{'o', 'l', 'd'}));
    EXPECT_TRUE(needsPaletteFile(build.project));

    // A palette file is enough.
    build.add("palette.bmp", encodeBitmap(frame(7)));
    // add() also listed palette.bmp as a frame. The list is put back to the true-colour frame
    // alone, so that the palette can come only from paletteFile.
    build.project.frames.setEntries({"render.png"});
    build.project.colours.paletteFile = build.dir / "palette.bmp";
    EXPECT_FALSE(needsPaletteFile(build.project));
    EXPECT_NO_THROW(build.build());
}

} // namespace
} // namespace spritel

// The palette report's line, as the command line prints it and the web page shows it: one
// decimal, and "frame" for one frame.
TEST(PictureKindsBuild, MappingSummaryLine)
{
    // The second case shows the rounding: 1.94 prints as 1.9 and 23.44 as 23.4. The range ends at
    // 441 because black and white lie sqrt(3 * 255 * 255), about 441.7, apart.
    const struct {
        std::size_t frames;
        double mean;
        double largest;
        const char* line;
    } cases[] = {
        {1, 0.0, 0.0, "mapped 1 true-colour frame onto the palette: colours moved by 0.0 on average, 0.0 at most (RGB distance, 0-441)"},
        {12, 1.94, 23.44, "mapped 12 true-colour frames onto the palette: colours moved by 1.9 on average, 23.4 at most (RGB distance, 0-441)"},
    };
    for (const auto& c : cases) {
        spritel::MappingSummary summary;
        summary.frames = c.frames;
        summary.meanDistance = c.mean;
        summary.largestDistance = c.largest;
        EXPECT_EQ(spritel::mappingSummaryText(summary), c.line) << c.frames;
    }
}
