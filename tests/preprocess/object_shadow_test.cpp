#include "preprocess/object_shadow.h"

#include "tests/preprocess/stored_rows.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace spritel {
namespace {

using test::picture;
using test::stored;

constexpr std::uint8_t kObject = 9;

Bitmap blank(std::int32_t width, std::int32_t height)
{
    Bitmap bitmap(width, height);
    bitmap.palette = test::greyPalette();
    return bitmap;
}

Bitmap afterObjectShadow(Bitmap bitmap)
{
    castObjectShadow(bitmap);
    return bitmap;
}

// Shift and shadow row in use while stored row u (index) is visited; 0 means not anchored yet.
constexpr std::array<std::int32_t, 17> kShift = {0, 0, 1, 1, 2, 2, 2, 2, 3, 3, 4, 4, 4, 4, 5, 5, 6};

struct ShadowRowTable {
    std::int32_t anchor;
    std::array<std::int32_t, 17> rowDuring; // index 0 unused
};

constexpr ShadowRowTable kShadowRows[] = {
    {1, {0, 1, 2, 3, 4, 6, 6, 7, 7, 8, 9, 10, 10, 11, 11, 12, 13}},
    {2, {0, 0, 2, 3, 4, 5, 6, 7, 7, 8, 9, 10, 10, 11, 11, 12, 13}},
    {3, {0, 0, 0, 3, 4, 5, 6, 8, 8, 9, 10, 11, 11, 12, 12, 13, 14}},
};

// An anchor pixel fixes the lowest object row; a probe pixel in row u must land in the table's
// shadow row, shifted left by the table's shift. A shadow pixel that lands in a row not visited
// yet is itself an object pixel there and casts again (anchor 1, row 5; anchor 3, row 7).
TEST(ObjectShadow, ProjectsEachRowOntoTheTabulatedRowAndShift)
{
    constexpr std::int32_t anchorColumn = 40;
    constexpr std::int32_t probeColumn = 20;
    for (const auto& table : kShadowRows) {
        for (std::int32_t u = table.anchor; u <= 16; ++u) {
            SCOPED_TRACE("anchor row " + std::to_string(table.anchor) + ", probe row " + std::to_string(u));
            Bitmap source = blank(45, 18);
            stored(source, table.anchor, anchorColumn) = kObject;
            stored(source, u, probeColumn) = kObject;

            Bitmap expected = source;
            // The anchor's own shadow: in its own row, already passed by the walk.
            if (kShift[table.anchor] != 0)
                stored(expected, table.anchor, anchorColumn - kShift[table.anchor]) = 4;
            for (std::int32_t row = u, column = probeColumn;;) {
                const std::int32_t targetRow = table.rowDuring[row];
                const std::int32_t targetColumn = column - kShift[row];
                if (targetRow == row && targetColumn == column)
                    break;
                stored(expected, targetRow, targetColumn) = 4;
                if (targetRow <= row)
                    break;
                row = targetRow;
                column = targetColumn;
            }

            EXPECT_EQ(picture(afterObjectShadow(source)), picture(expected));
        }
    }
}

TEST(ObjectShadow, SinglePixelObjects)
{
    struct Case {
        const char* what;
        std::int32_t width, height, row, byte;
        std::optional<std::pair<std::int32_t, std::int32_t>> shadow; // stored row, byte
    };
    const Case cases[] = {
        {"stored row 0 is never visited", 10, 4, 0, 5, std::nullopt},
        {"byte 1 is never visited", 10, 4, 2, 1, std::nullopt},
        {"stored row 1: shift 0, lands on itself", 10, 4, 1, 5, std::nullopt},
        {"stored row 2: shift 1", 10, 4, 2, 5, std::pair{2, 4}},
        {"stored row 30: shift 10 from the start", 24, 32, 30, 20, std::pair{30, 10}},
        {"byte 2 with shift 3: last byte of the row below", 12, 10, 8, 2, std::pair{7, 11}},
        {"same, width 10: the row below ends in padding", 10, 10, 8, 2, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap source = blank(c.width, c.height);
        stored(source, c.row, c.byte) = kObject;
        Bitmap expected = source;
        if (c.shadow)
            stored(expected, c.shadow->first, c.shadow->second) = 4;
        EXPECT_EQ(picture(afterObjectShadow(source)), picture(expected));
    }
}

TEST(ObjectShadow, IndicesOneToFiveAreObjectAndNeverOverwritten)
{
    for (std::uint8_t index = 1; index <= 5; ++index) {
        SCOPED_TRACE("index " + std::to_string(index));
        // Row 2 (shift 1): the pixel at byte 5 aims at byte 4, which holds `index` and keeps it;
        // `index` itself casts onto byte 3.
        Bitmap source = blank(10, 4);
        stored(source, 2, 4) = index;
        stored(source, 2, 5) = kObject;
        Bitmap expected = source;
        stored(expected, 2, 3) = 4;
        EXPECT_EQ(picture(afterObjectShadow(source)), picture(expected));
    }
}

} // namespace
} // namespace spritel
