// A creature build with shadow, border and canvas size on, checked against pixels worked out by
// hand: the shadow lands in index 4 and the border in index 5 where the drawing rules put them.
#include "compile/def_build.h"
#include "decode/def_reader.h"
#include "core/file_io.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace spritel;

namespace {

constexpr std::uint8_t kFigure = 9;

// 7 x 12: a bar in column 3 from row 2 to row 9 (from the top) and an arm pixel at column 5,
// row 2. In stored rows (bottom first) the bar covers rows 2 to 9 and the arm sits in row 9.
Bitmap creature()
{
    Bitmap b(7, 12);
    b.palette = test::greyPalette();
    for (int y = 2; y <= 9; ++y)
        b.at(3, y) = kFigure;
    b.at(5, 2) = kFigure;
    return b;
}

// The same figure as the build must see it on a 9 x 13 canvas.
Bitmap expected(bool withBorder)
{
    Bitmap b(9, 13);
    for (int y = 2; y <= 9; ++y)
        b.at(3, y) = kFigure;
    b.at(5, 2) = kFigure;
    // The shadow row is anchored at stored row 2 and reads 7 while row 9 is walked, so the arm
    // (stored row 9) casts onto stored row 7, which is row 4 from the top. The bar's own rows
    // all fall onto the bar.
    b.at(5, 4) = 4;
    if (withBorder) {
        for (int y = 2; y <= 9; ++y) {
            b.at(2, y) = 5;
            b.at(4, y) = 5;
        }
        b.at(3, 1) = 5;  // above the bar
        b.at(3, 10) = 5; // below the bar
        b.at(6, 2) = 5;  // right of the arm
        b.at(5, 1) = 5;  // above the arm
        b.at(5, 3) = 5;  // below the arm; the shadow pixel below that touches no figure pixel
    }
    return b;
}

} // namespace

TEST(CreatureBuild, ShadowAndBorderLandWhereTheDrawingRulesPutThem)
{
    test::TempDir dir;
    dir.writeBmp("walk1.bmp", creature());
    dir.writeBmp("walk2.bmp", creature());
    dir.writeBmp("stand1.bmp", creature());

    FrameList list;
    list.append("walk1.bmp", true);
    list.appendSeparator();
    list.append("walk2.bmp", false);
    list.append("stand1.bmp", true); // position 4: separators count when marks are looked up
    list.appendSeparator();

    BuildSettings settings;
    settings.frameType = 0;
    settings.defType = 7;
    settings.creatureType = 14;
    settings.shadow = true;
    settings.border = true;
    settings.fixedSize = true;
    settings.width = "9";
    settings.height = "13";
    list.setGroupNumber(0, 0);
    list.setGroupNumber(1, 2);

    BuildReporter quiet;
    settings.defPath = "creature.def";
    Project project;
    project.frames = list;
    project.settings = settings;
    project.folder = dir.path();
    ASSERT_EQ(buildDef(project, quiet).outcome, BuildOutcome::Built);
    const auto info = parseDef(readFile(dir / "creature.def"));
    ASSERT_EQ(info.frames.size(), 3u);
    EXPECT_EQ(info.groups[1].number, 2u);
    EXPECT_EQ(info.width, 9);
    EXPECT_EQ(info.height, 13);

    const bool border[] = {true, false, true};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& frame = info.frames[i].frame;
        EXPECT_EQ(frame.header.fullWidth, 7u); // the first frame's own size, not the canvas
        EXPECT_EQ(frame.header.fullHeight, 12u);
        const Bitmap want = expected(border[i]);
        // Inside the stored box the frame holds the expected pixels; outside it only index 0.
        for (std::int32_t y = 0; y < want.height; ++y)
            for (std::int32_t x = 0; x < want.width; ++x) {
                const auto bx = x - frame.header.leftMargin;
                const auto by = y - frame.header.topMargin;
                const bool inBox = bx >= 0 && by >= 0 && bx < frame.box.width && by < frame.box.height;
                EXPECT_EQ(inBox ? frame.box.at(bx, by) : 0, want.at(x, y))
                    << "frame " << i + 1 << " at " << x << "," << y;
            }
    }
}
