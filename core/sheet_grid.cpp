/*
 * Reads a grid text into a SheetGrid, lists the rectangles it cuts from a sheet, and copies the
 * pixels of one rectangle out as a picture. The two sheetCells overloads share the template
 * cellsOf, which works alike for palette and true-colour sheets except for the isEmpty overload it
 * picks. Counts and positions are reckoned in 64 bits and narrowed only once the cell is known to
 * lie on the sheet. cutCell trusts its rectangle, so one that did not come from sheetCells for the
 * same sheet has to pass isOnPicture first.
 */
#include "core/sheet_grid.h"

#include "core/error.h"
#include "core/integer_text.h"

#include <algorithm>
#include <stdexcept>

namespace spritel {

namespace {

[[noreturn]] void refuseGrid(std::string_view text)
{
    throw std::invalid_argument("'" + std::string(text)
                                + "' is not a grid WIDTHxHEIGHT or WIDTHxHEIGHT+OFFSET+SPACING (sizes of 1 or more, "
                                  "offset and spacing of 0 or more)");
}

// `whole` serves only the message, so a bad part is reported with the full text it came from. A
// sign is refused whatever the value: "-0" is no offset although 0 is.
std::int32_t gridNumber(std::string_view text, std::int32_t least, std::string_view whole)
{
    const auto value = parseInteger(text);
    // front() needs a character, so this counts on parseInteger giving no value for an empty text,
    // such as the height in "32x".
    if (!value || *value < least || text.front() == '+' || text.front() == '-')
        refuseGrid(whole);
    return *value;
}

// A true-colour cell is empty when every pixel is wholly see-through.
bool isEmpty(const RgbaImage& sheet, const PixelRect& cell)
{
    for (std::int32_t y = cell.y; y < cell.y + cell.height; ++y)
        for (std::int32_t x = cell.x; x < cell.x + cell.width; ++x)
            if (sheet.at(x, y)[3] != 0)
                return false;
    return true;
}

bool isEmpty(const Bitmap& sheet, const PixelRect& cell)
{
    // Only the index counts: a pixel of index 0 is empty whatever colour the palette gives it.
    for (std::int32_t y = cell.y; y < cell.y + cell.height; ++y) {
        const auto row = sheet.row(y).subspan(static_cast<std::size_t>(cell.x), static_cast<std::size_t>(cell.width));
        if (std::any_of(row.begin(), row.end(), [](std::uint8_t index) { return index != 0; }))
            return false;
    }
    return true;
}

// How many cells of `size` fit one after another on `length` pixels, `offset` from the edge
// and `spacing` apart.
std::int64_t cellsAlong(std::int64_t length, std::int64_t size, std::int64_t offset, std::int64_t spacing)
{
    // The last cell needs no spacing after it, so one cell is taken off first and added back as
    // the + 1. Length 100, size 32, offset 2, spacing 1: 66 / 33 + 1 = 3 cells, at 2, 35 and 68.
    // Without the first test a sheet slightly too short would give 1, as -2 / 33 rounds to 0.
    return length - offset < size ? 0 : (length - offset - size) / (size + spacing) + 1;
}

} // namespace

SheetGrid parseSheetGrid(std::string_view text)
{
    SheetGrid grid;
    std::string_view size = text;
    const auto plus = text.find('+');
    if (plus != std::string_view::npos) {
        // "32x32+2+1" splits into the size "32x32" and the rest "2+1". An offset without a
        // spacing, "32x32+2", is refused.
        size = text.substr(0, plus);
        const std::string_view rest = text.substr(plus + 1);
        const auto second = rest.find('+');
        if (second == std::string_view::npos)
            refuseGrid(text);
        grid.offset = gridNumber(rest.substr(0, second), 0, text);
        grid.spacing = gridNumber(rest.substr(second + 1), 0, text);
    }
    const auto x = size.find_first_of("xX");
    if (x == std::string_view::npos)
        refuseGrid(text);
    grid.cellWidth = gridNumber(size.substr(0, x), 1, text);
    grid.cellHeight = gridNumber(size.substr(x + 1), 1, text);
    return grid;
}

namespace {

template <typename Sheet>
std::vector<PixelRect> cellsOf(const Sheet& sheet, const SheetGrid& grid, const std::string& name)
{
    // Cell sizes must be 1 or more, as parseSheetGrid ensures; size 0 with spacing 0 would divide
    // by zero.
    const std::int64_t columns = cellsAlong(sheet.width, grid.cellWidth, grid.offset, grid.spacing);
    const std::int64_t rows = cellsAlong(sheet.height, grid.cellHeight, grid.offset, grid.spacing);
    if (columns == 0 || rows == 0)
        throw Error(name + ": no " + std::to_string(grid.cellWidth) + " x " + std::to_string(grid.cellHeight)
                    + " cell fits on the " + std::to_string(sheet.width) + " x " + std::to_string(sheet.height)
                    + " sheet" + (grid.offset > 0 ? " after the offset of " + std::to_string(grid.offset) : ""));
    // Tested before the reserve, so a tiny cell on a huge sheet asks for no memory. Both factors
    // are below 2^31, so the product fits.
    if (columns * rows > kMaxSheetCells)
        throw Error(name + ": the grid cuts the sheet into " + std::to_string(columns * rows)
                    + " cells; a sheet may give at most " + std::to_string(kMaxSheetCells));
    std::vector<PixelRect> cells;
    cells.reserve(static_cast<std::size_t>(columns * rows));
    for (std::int64_t row = 0; row < rows; ++row)
        for (std::int64_t column = 0; column < columns; ++column)
            cells.push_back({static_cast<std::int32_t>(grid.offset + column * (grid.cellWidth + std::int64_t{grid.spacing})),
                             static_cast<std::int32_t>(grid.offset + row * (grid.cellHeight + std::int64_t{grid.spacing})),
                             grid.cellWidth, grid.cellHeight});
    // Only the tail is cut. An empty cell before a used one stays, so cell i is still at row i /
    // columns, column i % columns.
    while (!cells.empty() && isEmpty(sheet, cells.back()))
        cells.pop_back();
    if (cells.empty())
        throw Error(name + ": every cell of the sheet is empty");
    return cells;
}

} // namespace

std::vector<PixelRect> sheetCells(const Bitmap& sheet, const SheetGrid& grid, const std::string& name)
{
    return cellsOf(sheet, grid, name);
}

std::vector<PixelRect> sheetCells(const Picture& sheet, const SheetGrid& grid, const std::string& name)
{
    return std::visit([&](const auto& picture) { return cellsOf(picture, grid, name); }, sheet);
}

Bitmap cutCell(const Bitmap& sheet, const PixelRect& cell)
{
    Bitmap out(cell.width, cell.height);
    // The copied indices mean nothing without the palette they point into.
    out.palette = sheet.palette;
    for (std::int32_t y = 0; y < cell.height; ++y) {
        const auto row = sheet.row(cell.y + y).subspan(static_cast<std::size_t>(cell.x), static_cast<std::size_t>(cell.width));
        std::copy(row.begin(), row.end(), out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * cell.width);
    }
    return out;
}

RgbaImage cutCell(const RgbaImage& sheet, const PixelRect& cell)
{
    RgbaImage out(cell.width, cell.height);
    // Four bytes a pixel; the copy runs on from the first pixel of the row, so it needs the pixels
    // of a row to lie side by side.
    const auto rowBytes = static_cast<std::size_t>(cell.width) * 4;
    for (std::int32_t y = 0; y < cell.height; ++y)
        std::copy_n(sheet.at(cell.x, cell.y + y).data(), rowBytes, out.at(0, y).data());
    return out;
}

bool isOnPicture(const PixelRect& cell, std::int32_t width, std::int32_t height)
{
    // Widened before adding: x = 2147483647 with width 1 would overflow 32 bits.
    return cell.x >= 0 && cell.y >= 0 && cell.width >= 1 && cell.height >= 1
           && std::int64_t{cell.x} + cell.width <= width && std::int64_t{cell.y} + cell.height <= height;
}

} // namespace spritel
