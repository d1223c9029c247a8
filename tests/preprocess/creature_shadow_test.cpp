#include "preprocess/creature_shadow.h"

#include "tests/preprocess/stored_rows.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace spritel {
namespace {

using test::bitmapFromRows;
using test::picture;
using test::stored;

constexpr std::uint8_t kFigure = 9;

Bitmap blank(std::int32_t width, std::int32_t height)
{
    Bitmap bitmap(width, height);
    bitmap.palette = test::greyPalette();
    return bitmap;
}

Bitmap afterCreatureSteps(Bitmap bitmap, bool shadow, bool border)
{
    drawCreatureShadowAndBorder(bitmap, shadow, border);
    return bitmap;
}

// Shadow row in use while stored row u (index) is visited, for a figure whose lowest visited
// non-zero row is `anchor`; 0 means not anchored yet.
struct ShadowRowTable {
    std::int32_t anchor;
    std::array<std::int32_t, 17> rowDuring; // index 0 unused
};

constexpr ShadowRowTable kShadowRows[] = {
    {2, {0, 0, 2, 3, 4, 5, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10}},
    {3, {0, 0, 0, 3, 4, 5, 6, 8, 8, 8, 9, 9, 9, 10, 10, 10, 11}},
};

// An anchor pixel fixes the lowest figure row; a probe pixel in row u, in a column of its own,
// must land in the table's shadow row of its own column.
TEST(CreatureShadow, ProjectsEachRowOntoTheTabulatedShadowRow)
{
    constexpr std::int32_t anchorColumn = 30;
    constexpr std::int32_t probeColumn = 10;
    for (const auto& table : kShadowRows) {
        for (std::int32_t u = table.anchor; u <= 16; ++u) {
            SCOPED_TRACE("anchor row " + std::to_string(table.anchor) + ", probe row " + std::to_string(u));
            Bitmap source = blank(45, 18);
            stored(source, table.anchor, anchorColumn) = kFigure;
            stored(source, u, probeColumn) = kFigure;

            Bitmap expected = source;
            const std::int32_t shadowRow = table.rowDuring[u];
            if (shadowRow != u)
                stored(expected, shadowRow, probeColumn) = 4;

            EXPECT_EQ(picture(afterCreatureSteps(source, true, false)), picture(expected));
        }
    }
}

TEST(CreatureShadow, FigureOfFourRowsCastsNothing)
{
    // A checker pattern: any pixel projected onto another row of the figure would hit a hole.
    for (std::int32_t lowest = 0; lowest <= 3; ++lowest) {
        SCOPED_TRACE("lowest figure row " + std::to_string(lowest));
        Bitmap source = blank(10, 9);
        for (std::int32_t row = lowest; row < lowest + 4; ++row)
            for (std::int32_t byte = 2 + row % 2; byte < 10; byte += 2)
                stored(source, row, byte) = kFigure;
        EXPECT_EQ(picture(afterCreatureSteps(source, true, false)), picture(source));
    }
}

TEST(CreatureShadow, PixelsInStoredRowZeroOrByteOneAreNeverSources)
{
    const Bitmap bottomRowOnly = bitmapFromRows({
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {9, 9, 9, 9, 9, 9, 9},
    });
    // Width 8: the walk reaches byte 0 of the next row, but byte 1 still never.
    const Bitmap secondColumnOnly = bitmapFromRows({
        {0, 9, 0, 0, 0, 0, 0, 0},
        {0, 9, 0, 0, 0, 0, 0, 0},
        {0, 9, 0, 0, 0, 0, 0, 0},
        {0, 9, 0, 0, 0, 0, 0, 0},
        {0, 9, 0, 0, 0, 0, 0, 0},
        {0, 9, 0, 0, 0, 0, 0, 0},
        {0, 9, 0, 0, 0, 0, 0, 0},
    });
    for (const Bitmap& source : {bottomRowOnly, secondColumnOnly})
        EXPECT_EQ(picture(afterCreatureSteps(source, true, true)), picture(source));
}

// With a width that is a multiple of 4 the last byte visited in row u is byte 0 of row u + 1:
// a pixel there acts as if it stood in row u, one past the last column.
TEST(CreatureShadow, FirstPixelOfARowIsVisitedWithTheRowBelowWhenWidthIsAMultipleOf4)
{
    Bitmap source = blank(8, 12);
    stored(source, 2, 4) = kFigure; // anchors the shadow at row 2
    stored(source, 9, 0) = kFigure; // visited as row 8, whose shadow row is 7

    Bitmap expected = source;
    stored(expected, 8, 0) = 4; // position 7 * 8 + 8
    EXPECT_EQ(picture(afterCreatureSteps(source, true, false)), picture(expected));
}

TEST(CreatureBorder, FirstPixelOfARowGetsItsBorderFromTheRowBelowWhenWidthIsAMultipleOf4)
{
    Bitmap wide = blank(8, 6);
    stored(wide, 3, 0) = kFigure;
    Bitmap expected = wide;
    stored(expected, 2, 7) = 5; // "left": the last pixel of the row below
    stored(expected, 3, 1) = 5; // right
    stored(expected, 2, 0) = 5; // below
    stored(expected, 4, 0) = 5; // above
    EXPECT_EQ(picture(afterCreatureSteps(wide, false, true)), picture(expected));

    // Width 7 (stride 8): the walk ends on a padding byte, so byte 0 is never a source.
    Bitmap narrow = blank(7, 6);
    stored(narrow, 3, 0) = kFigure;
    EXPECT_EQ(picture(afterCreatureSteps(narrow, true, true)), picture(narrow));
}

TEST(CreatureBorder, TurnsTouchingShadowAndIndicesOneToThreeIntoBorder)
{
    // The 3 is visited first and acts as figure; the 9 then overwrites it, the 4, the 1 and
    // the 2, none of which is a source any more when the walk reaches it.
    const Bitmap source = bitmapFromRows({
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 2, 0, 0, 0},
        {0, 0, 4, 9, 1, 0, 0},
        {0, 0, 0, 3, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
    });
    const Bitmap expected = bitmapFromRows({
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 5, 0, 0, 0},
        {0, 0, 5, 9, 5, 0, 0},
        {0, 0, 5, 5, 5, 0, 0},
        {0, 0, 0, 5, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
    });
    EXPECT_EQ(picture(afterCreatureSteps(source, false, true)), picture(expected));
}

TEST(CreatureBorder, OverwritesTheShadowWhereItTouchesTheFigure)
{
    // A bar in byte 3 from row 2 up to row 9 and a pixel beside its top: row 9 is projected onto
    // row 7, right next to the bar.
    Bitmap source = blank(7, 12);
    for (std::int32_t row = 2; row <= 9; ++row)
        stored(source, row, 3) = kFigure;
    stored(source, 9, 4) = kFigure;

    const Bitmap shadowOnly = afterCreatureSteps(source, true, false);
    Bitmap expectedShadow = source;
    stored(expectedShadow, 7, 4) = 4;
    EXPECT_EQ(picture(shadowOnly), picture(expectedShadow));

    const Bitmap both = afterCreatureSteps(source, true, true);
    EXPECT_EQ(stored(both, 7, 4), 5);
    EXPECT_EQ(std::count(both.pixels.begin(), both.pixels.end(), 4), 0);
}

TEST(CreatureBorder, DropsBorderPixelsPastTheTopRowAndInThePadding)
{
    struct Case {
        Bitmap source;
        Bitmap expected;
    };
    const Case cases[] = {
        // Width 6 (stride 8): the right neighbour of the last column is a padding byte.
        {bitmapFromRows({{0, 0, 9, 0, 0, 9}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}),
         bitmapFromRows({{0, 5, 9, 5, 5, 9}, {0, 0, 5, 0, 0, 5}, {0, 0, 0, 0, 0, 0}})},
        // Width 8: the right neighbour of the last pixel lies past the whole picture.
        {bitmapFromRows({{0, 0, 0, 0, 0, 0, 0, 9}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}}),
         bitmapFromRows({{0, 0, 0, 0, 0, 0, 5, 9}, {0, 0, 0, 0, 0, 0, 0, 5}, {0, 0, 0, 0, 0, 0, 0, 0}})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(picture(afterCreatureSteps(c.source, false, true)), picture(c.expected));
}

TEST(CreatureSteps, DrawOnlyWhatIsAsked)
{
    // Tall enough to cast a shadow: a bar in byte 3 and a pixel beside its top (row 9 -> 7).
    Bitmap source = blank(7, 12);
    for (std::int32_t row = 2; row <= 9; ++row)
        stored(source, row, 3) = kFigure;
    stored(source, 9, 5) = kFigure;
    auto count = [](const Bitmap& b, std::uint8_t index) { return std::count(b.pixels.begin(), b.pixels.end(), index); };

    EXPECT_EQ(picture(afterCreatureSteps(source, false, false)), picture(source));

    const Bitmap shadowOnly = afterCreatureSteps(source, true, false);
    EXPECT_EQ(stored(shadowOnly, 7, 5), 4);
    EXPECT_EQ(count(shadowOnly, 5), 0);

    const Bitmap borderOnly = afterCreatureSteps(source, false, true);
    EXPECT_EQ(count(borderOnly, 4), 0);
    EXPECT_GT(count(borderOnly, 5), 0);
}

} // namespace
} // namespace spritel
