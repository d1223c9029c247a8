/*
 * Parses grid texts, lists the cells a grid cuts from a sheet, and cuts single cells out as
 * bitmaps. The test sheets are drawn from the same grid that is then used to cut them, and each
 * cell is filled with its own number, so a wrong position shows up as wrong pixels. Index 0 counts
 * as empty throughout. Sheets that give no usable cells must fail with an exact message.
 */
#include "core/sheet_grid.h"

#include "core/error.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace spritel {
namespace {

TEST(SheetGrid, GridTexts)
{
    const auto grid = [](const char* text) {
        const SheetGrid g = parseSheetGrid(text);
        return std::vector<std::int32_t>{g.cellWidth, g.cellHeight, g.offset, g.spacing};
    };
    EXPECT_EQ(grid("32x16"), (std::vector<std::int32_t>{32, 16, 0, 0}));
    EXPECT_EQ(grid("32X16+2+1"), (std::vector<std::int32_t>{32, 16, 2, 1}));
    EXPECT_EQ(grid("8x8+0+0"), (std::vector<std::int32_t>{8, 8, 0, 0}));
    // Offset and spacing come together or not at all, zero-sized cells and signs or blanks are
    // refused, and so is a number too large for 32 bits.
    for (const char* bad : {"", "32", "x32", "32x", "0x8", "8x8+", "8x8+2", "8x8+2+", "8x8+-1+0", "8x8+1+1+1",
                            "8x8++1", "+8x8", "8 x 8", "99999999999x8"})
        EXPECT_THROW(parseSheetGrid(bad), std::invalid_argument) << bad;
}

// A 3 x 2 sheet of cells holding their number (1 to 6), `blank` of them left empty.
Bitmap sheetOf(const SheetGrid& grid, std::vector<int> blank)
{
    // For 4 x 3 cells with offset 2 and spacing 1 this gives 2 + 12 + 2 + 1 = 17 pixels; the spare
    // column is too narrow for another cell.
    const std::int32_t width = grid.offset + 3 * grid.cellWidth + 2 * grid.spacing + 1; // a pixel to spare
    const std::int32_t height = grid.offset + 2 * grid.cellHeight + grid.spacing;
    Bitmap sheet(width, height, 0);
    for (int cell = 0; cell < 6; ++cell) {
        // The blank list counts cells from 1, the loop from 0.
        if (std::find(blank.begin(), blank.end(), cell + 1) != blank.end())
            continue;
        // Each step is a cell plus its spacing. Cell 4 has index 3, so it starts the second row at
        // x = 2, y = 2 + (3 + 1) = 6.
        const std::int32_t x0 = grid.offset + (cell % 3) * (grid.cellWidth + grid.spacing);
        const std::int32_t y0 = grid.offset + (cell / 3) * (grid.cellHeight + grid.spacing);
        for (std::int32_t y = y0; y < y0 + grid.cellHeight; ++y)
            for (std::int32_t x = x0; x < x0 + grid.cellWidth; ++x)
                sheet.at(x, y) = static_cast<std::uint8_t>(cell + 1);
    }
    return sheet;
}

TEST(SheetGrid, CellsRowByRowWithoutTheEmptyOnesAtTheEnd)
{
    const SheetGrid grid{4, 3, 2, 1};
    // Empty cells inside stay (a pause in an animation); those after the last drawn one go.
    const auto cells = sheetCells(sheetOf(grid, {2, 5, 6}), grid, "s.png");
    // Of six cells, 5 and 6 are dropped as the empty tail; 2 is empty too but stays, because 3 and
    // 4 after it are drawn.
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0], (PixelRect{2, 2, 4, 3}));
    EXPECT_EQ(cells[1], (PixelRect{7, 2, 4, 3}));
    EXPECT_EQ(cells[3], (PixelRect{2, 6, 4, 3}));
    const Bitmap sheet = sheetOf(grid, {2, 5, 6});
    const Bitmap fourth = cutCell(sheet, cells[3]);
    EXPECT_EQ(fourth.width, 4);
    EXPECT_EQ(fourth.height, 3);
    EXPECT_EQ(fourth.pixels, std::vector<std::uint8_t>(12, 4));
    EXPECT_EQ(fourth.palette, sheet.palette);
    // The empty cell inside the run can still be cut, and gives twelve pixels of index 0.
    EXPECT_EQ(cutCell(sheet, cells[1]).pixels, std::vector<std::uint8_t>(12, 0));
}

TEST(SheetGrid, SheetsThatGiveNoCellAreNamed)
{
    // In order: a sheet narrower than a cell, one where the offset leaves 3 of the 4 pixels
    // needed, one with room for four cells but nothing drawn, and one of 1025 * 1025 = 1050625
    // cells, just over the limit of 1024 * 1024.
    const SheetGrid grid{4, 3, 0, 0};
    const struct {
        Bitmap sheet;
        SheetGrid grid;
        const char* message;
    } cases[] = {
        {Bitmap(3, 3, 1), grid, "s.png: no 4 x 3 cell fits on the 3 x 3 sheet"},
        {Bitmap(5, 5, 1), SheetGrid{4, 3, 2, 0}, "s.png: no 4 x 3 cell fits on the 5 x 5 sheet after the offset of 2"},
        {Bitmap(8, 6, 0), grid, "s.png: every cell of the sheet is empty"},
        {Bitmap(1025, 1025, 1), SheetGrid{1, 1, 0, 0},
         "s.png: the grid cuts the sheet into 1050625 cells; a sheet may give at most 1048576"},
    };
    for (const auto& c : cases) {
        try {
            sheetCells(c.sheet, c.grid, "s.png");
            ADD_FAILURE() << c.message << ": no error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

} // namespace
} // namespace spritel
