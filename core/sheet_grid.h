#pragma once

#include "core/bitmap.h"
#include "core/picture.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace spritel {

// How a sprite sheet is cut: cells of one size, the first `offset` pixels from the left and top
// edges, `spacing` pixels between neighbouring cells.
struct SheetGrid {
    std::int32_t cellWidth = 0;
    std::int32_t cellHeight = 0;
    std::int32_t offset = 0;
    std::int32_t spacing = 0;
};

// "32x32" or "32x32+OFFSET+SPACING" (sizes from 1, offset and spacing from 0). Throws
// std::invalid_argument saying what is wrong with the text.
SheetGrid parseSheetGrid(std::string_view text);

// A rectangle of pixels on a picture.
struct PixelRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const PixelRect&) const = default;
};

// A sheet gives at most this many cells, as many frames as a DEF group may hold.
inline constexpr std::int64_t kMaxSheetCells = std::int64_t{1} << 20;

// The cells of a sheet of width x height, row by row, that lie wholly on it, without the empty
// ones after the last cell that holds a pixel (all index 0, or all alpha 0 in true colour). Throws Error
// starting with `name` when not one cell fits, when there would be more than kMaxSheetCells, or
// when every cell is empty.
std::vector<PixelRect> sheetCells(const Bitmap& sheet, const SheetGrid& grid, const std::string& name);
std::vector<PixelRect> sheetCells(const Picture& sheet, const SheetGrid& grid, const std::string& name);

// The pixels of `cell` (wholly on the picture) as a picture of their own, with its palette.
Bitmap cutCell(const Bitmap& sheet, const PixelRect& cell);
RgbaImage cutCell(const RgbaImage& sheet, const PixelRect& cell);

// True when `cell` lies wholly on a picture of width x height.
bool isOnPicture(const PixelRect& cell, std::int32_t width, std::int32_t height);

} // namespace spritel
