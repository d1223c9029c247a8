/*
 * Draws the frames that differ between two DEF files, one row of three pictures for each. It goes
 * through the comparison twice: the first pass only measures, so that an oversized sheet is
 * refused before its pixels are allocated, and the second looks the records up again and paints.
 * The lists `drawn` and `areas` are filled together in the first pass and read by the same index
 * in the second. All positions are 64-bit until a pixel is written.
 */
#include "preview/difference_sheet.h"

#include "core/limits.h"

#include <algorithm>

namespace spritel {

namespace {

constexpr std::int64_t kGap = 4;
constexpr std::uint8_t kSheetGrey = 64;

// The canvas area both boxes of a frame cover.
struct Area {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// Gives the smallest rectangle that holds both boxes, not their overlap. Boxes at left 10, width
// 20 and left 5, width 10 span 5 to max(30, 15) = 30, so the width is 25. The sums are made in 64
// bits because margins and sizes come from the files.
Area areaOf(const DecodedFrame& a, const DecodedFrame& b)
{
    const std::int64_t left = std::min<std::int64_t>(a.header.leftMargin, b.header.leftMargin);
    const std::int64_t top = std::min<std::int64_t>(a.header.topMargin, b.header.topMargin);
    const std::int64_t right = std::max<std::int64_t>(std::int64_t{a.header.leftMargin} + a.box.width,
                                                      std::int64_t{b.header.leftMargin} + b.box.width);
    const std::int64_t bottom = std::max<std::int64_t>(std::int64_t{a.header.topMargin} + a.box.height,
                                                       std::int64_t{b.header.topMargin} + b.box.height);
    return {left, top, right - left, bottom - top};
}

// Does no range check of its own: the caller has to keep x and y inside the sheet.
void put(RgbaImage& sheet, std::int64_t x, std::int64_t y, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    const auto pixel = sheet.at(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
    pixel[0] = r;
    pixel[1] = g;
    pixel[2] = b;
    pixel[3] = 255;
}

struct Colour {
    std::uint8_t r, g, b;
};

Colour colourOf(const DefFileHead& def, std::uint8_t index, std::int64_t x, std::int64_t y)
{
    if (index == 0) {
        // Squares of 4 x 4 pixels: x 5, y 2 gives 1 + 0, odd, so 192; x 5, y 4 gives 1 + 1, even,
        // so 224.
        const std::uint8_t checker = ((x / 4 + y / 4) % 2) == 0 ? 224 : 192;
        return {checker, checker, checker};
    }
    const auto& entry = def.palette[index];
    return {entry[0], entry[1], entry[2]};
}

} // namespace

RgbaImage differenceSheet(DefRecordReader& a, DefRecordReader& b, const DefComparison& comparison,
                          const std::string& name)
{
    // Sizes first: the areas come from the files and may be far larger than any picture.
    std::vector<const FrameComparison*> drawn;
    std::vector<Area> areas;
    std::int64_t cellWidth = 0, height = kGap;
    for (const auto& frame : comparison.frames) {
        if (frame.differingPixels == 0)
            continue;
        const Area area = areaOf(a.record(a.outline().groups[frame.group].offsets[frame.frame]),
                                 b.record(b.outline().groups[frame.group].offsets[frame.frame]));
        drawn.push_back(&frame);
        areas.push_back(area);
        // The widest area sets the width of every cell, so that the three columns line up down the
        // sheet.
        cellWidth = std::max(cellWidth, area.width);
        height += area.height + kGap;
        if (height > kMaxPictureSide)
            break; // too tall already: checkImageSize below says so
    }
    // Must come before the size check: with nothing drawn the sizes would be 16 x 4, which would
    // come out as a plain grey strip.
    if (drawn.empty())
        return {};
    // Cells 30 wide give 3 * 30 + 4 * 4 = 106, with the pictures starting at x 4, 38 and 72.
    const std::int64_t width = 3 * cellWidth + 4 * kGap;
    checkImageSize(width, height, 4, name + ": difference sheet");

    RgbaImage sheet(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    // The grey stays visible in the gaps and beside areas narrower than the cell.
    for (std::int64_t y = 0; y < height; ++y)
        for (std::int64_t x = 0; x < width; ++x)
            put(sheet, x, y, kSheetGrey, kSheetGrey, kSheetGrey);

    std::int64_t rowTop = kGap;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const FrameComparison& frame = *drawn[i];
        const Area& area = areas[i];
        // Each record is looked up again here: the readers keep one record each at a time.
        const DecodedFrame& fa = a.record(a.outline().groups[frame.group].offsets[frame.frame]);
        const DecodedFrame& fb = b.record(b.outline().groups[frame.group].offsets[frame.frame]);
        for (std::int64_t y = 0; y < area.height; ++y)
            for (std::int64_t x = 0; x < area.width; ++x) {
                const std::int64_t cx = area.left + x, cy = area.top + y;
                const std::uint8_t ia = canvasPixel(fa, cx, cy), ib = canvasPixel(fb, cx, cy);
                // Pixels are read at canvas positions, but the checkerboard uses positions within
                // the cell, so its pattern lines up in both pictures.
                const Colour ca = colourOf(a.outline(), ia, x, y), cb = colourOf(b.outline(), ib, x, y);
                put(sheet, kGap + x, rowTop + y, ca.r, ca.g, ca.b);
                put(sheet, 2 * kGap + cellWidth + x, rowTop + y, cb.r, cb.g, cb.b);
                const std::int64_t markX = 3 * kGap + 2 * cellWidth + x;
                // Compares palette indices, not colours: equal indices are not marked even where
                // the two palettes differ, and the faded picture then shows the second file's
                // colour.
                if (ia != ib) {
                    put(sheet, markX, rowTop + y, 255, 0, 0);
                } else {
                    // Faded towards white, so that the red marks stand out.
                    auto fade = [](std::uint8_t c) { return static_cast<std::uint8_t>(160 + c * 95 / 255); };
                    // Fading maps 0 to 160, 64 to 160 + 23 = 183 and 255 to 255, so the result
                    // always fits a byte.
                    put(sheet, markX, rowTop + y, fade(cb.r), fade(cb.g), fade(cb.b));
                }
            }
        rowTop += area.height + kGap;
    }
    return sheet;
}

} // namespace spritel
