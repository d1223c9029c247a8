#include "preview/contact_sheet.h"

#include "core/group_names.h"
#include "decode/frame_canvas.h"

#include <gif_lib.h>

#include <algorithm>
#include <string>

namespace spritel {

namespace {

constexpr int kGlyph = 8;   // the 8 x 8 font of giflib
constexpr int kGap = 6;
constexpr std::uint8_t kBackground = 224;

void put(RgbaImage& sheet, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    if (x < 0 || y < 0 || x >= sheet.width || y >= sheet.height)
        return;
    const auto pixel = sheet.at(x, y);
    pixel[0] = r;
    pixel[1] = g;
    pixel[2] = b;
    pixel[3] = 255;
}

void drawText(RgbaImage& sheet, int x, int y, const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const unsigned char* glyph = GifAsciiTable8x8[c < 128 ? c : '?'];
        for (int row = 0; row < kGlyph; ++row)
            for (int column = 0; column < kGlyph; ++column)
                if (glyph[row] & (1 << (kGlyph - 1 - column)))
                    put(sheet, x + static_cast<int>(i) * kGlyph + column, y + row, 0, 0, 0);
    }
}

} // namespace

RgbaImage contactSheet(const DefFileInfo& def)
{
    const int titleWidth = 9 * kGlyph + kGap;
    const int cellWidth = std::max(def.width, 12 * kGlyph) + kGap;
    const int cellHeight = def.height + 2 * (kGlyph + 2) + kGap;
    std::size_t columns = 1;
    for (const auto& group : def.groups)
        columns = std::max(columns, group.offsets.size());
    RgbaImage sheet(kGap + titleWidth + static_cast<int>(columns) * cellWidth,
                    kGap + static_cast<int>(std::max<std::size_t>(def.groups.size(), 1)) * cellHeight);
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x)
            put(sheet, x, y, kBackground, kBackground, kBackground);

    const Palette palette = defPalette(def);
    for (std::size_t g = 0; g < def.groups.size(); ++g) {
        const auto& group = def.groups[g];
        const int top = kGap + static_cast<int>(g) * cellHeight;
        drawText(sheet, kGap, top, "group " + std::to_string(group.number));
        for (std::size_t f = 0; f < group.offsets.size(); ++f) {
            const Bitmap frame = frameOnCanvas(recordAt(def, group.offsets[f])->frame, def.width, def.height, palette);
            const int left = kGap + titleWidth + static_cast<int>(f) * cellWidth;
            for (int y = 0; y < frame.height; ++y)
                for (int x = 0; x < frame.width; ++x) {
                    const std::uint8_t index = frame.at(x, y);
                    if (index == 4)
                        put(sheet, left + x, top + y, kBackground / 2, kBackground / 2, kBackground / 2);
                    else if (index != 0)
                        put(sheet, left + x, top + y, palette[index].red, palette[index].green, palette[index].blue);
                }
            drawText(sheet, left, top + def.height + 2, frameNameText(group.names[f]));
            drawText(sheet, left, top + def.height + 2 + kGlyph + 2, std::to_string(f + 1));
        }
    }
    return sheet;
}

} // namespace spritel
