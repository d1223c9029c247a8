/*
 * Lays out the frames of a DEF file as one labelled picture, group under group, and paints it as
 * rows of RGBA bytes. The layout is worked out in 64-bit numbers, checkContactSheetSize must
 * accept it, and only then do the callers narrow the sizes to 32 bits and draw. drawContactSheet
 * repaints a single SheetRow for every pixel row and passes it to a callback, so the streamed PNG
 * and the in-memory image share one drawing. The rows it emits must add up to the layout's height,
 * so both sides count through rowsOfGroup.
 */
#include "preview/contact_sheet.h"

#include "core/error.h"
#include "core/group_names.h"
#include "core/integer_text.h"
#include "core/limits.h"
#include "core/png_writer.h"
#include "decode/frame_canvas.h"

#include <gif_lib.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace spritel {

namespace {

constexpr int kGlyph = 8;   // the 8 x 8 font of giflib
constexpr int kGap = 6;
// Room for nine characters and a gap, 9 * 8 + 6 = 78 pixels: "group 123" just fits.
constexpr std::int64_t kTitleWidth = 9 * kGlyph + kGap;
constexpr std::int64_t kLabelHeight = kGlyph + 2; // frame name, then number, under each frame
constexpr std::uint8_t kBackground = 224;

// a * b + c, held at the largest int64 when it would pass it (such a size is refused anyway).
std::int64_t saturatedSize(std::int64_t a, std::int64_t b, std::int64_t c)
{
    // None of the three values may be negative, since they are compared as unsigned. The sum is
    // tested by subtracting c from the limit, because adding first could already overflow.
    const auto product = checkedMultiply(static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(b));
    constexpr auto kMost = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (!product || *product > kMost - static_cast<std::uint64_t>(c))
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(*product) + c;
}

std::int64_t rowsOfGroup(const DefGroupInfo& group, std::int64_t columns)
{
    const auto frames = static_cast<std::int64_t>(group.offsets.size());
    // Rounds up: 10 frames in 4 columns give (10 + 3) / 4 = 3 rows, 8 give 2. An empty group still
    // gets one row, for its title.
    return std::max<std::int64_t>(1, (frames + columns - 1) / columns);
}

// One row of pixels of the sheet being drawn.
class SheetRow {
public:
    explicit SheetRow(std::int64_t width) : pixels_(static_cast<std::size_t>(width) * 4) {}

    void clear()
    {
        for (std::size_t at = 0; at < pixels_.size(); at += 4)
            set(at, kBackground, kBackground, kBackground);
    }

    void put(std::int64_t x, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        // Columns outside the row are dropped, so a label too long for the last cell is cut at the
        // sheet's edge.
        if (x >= 0 && static_cast<std::size_t>(x) < pixels_.size() / 4)
            set(static_cast<std::size_t>(x) * 4, r, g, b);
    }

    // Row `glyphRow` (0-7) of `text` in the 8 x 8 font, its first character at column x.
    void putText(std::int64_t x, int glyphRow, const std::string& text)
    {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            const unsigned char line = GifAsciiTable8x8[c < 128 ? c : '?'][glyphRow];
            // The highest bit is the leftmost pixel: column 0 tests bit 7, column 7 tests bit 0.
            // Clear bits paint nothing, so the background stays between the strokes.
            for (int column = 0; column < kGlyph; ++column)
                if (line & (1 << (kGlyph - 1 - column)))
                    put(x + static_cast<std::int64_t>(i) * kGlyph + column, 0, 0, 0);
        }
    }

    std::span<const std::uint8_t> pixels() const { return pixels_; }

private:
    void set(std::size_t at, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        pixels_[at] = r;
        pixels_[at + 1] = g;
        pixels_[at + 2] = b;
        pixels_[at + 3] = 255;
    }

    std::vector<std::uint8_t> pixels_;
};

} // namespace

std::int32_t parseSheetWidth(std::string_view text)
{
    const auto value = parseInteger(text);
    if (!value || *value < 1 || *value > kMaxPictureSide)
        throw std::invalid_argument("'" + std::string(text) + "' is not a width: give a whole number of pixels from 1 to "
                                    + std::to_string(kMaxPictureSide));
    return *value;
}

ContactSheetLayout contactSheetLayout(const DefFileHead& def, std::int32_t widestRow)
{
    ContactSheetLayout layout;
    // At least 12 characters wide, for the labels. A 100 x 80 canvas gives a cell of 100 + 6 = 106
    // by 80 + 2 * 10 + 6 = 106, with its gap at the right and bottom.
    layout.cellWidth = std::max<std::int64_t>(def.width, 12 * kGlyph) + kGap;
    layout.cellHeight = std::int64_t{def.height} + 2 * kLabelHeight + kGap;
    std::int64_t longestGroup = 1;
    for (const auto& group : def.groups)
        longestGroup = std::max(longestGroup, static_cast<std::int64_t>(group.offsets.size()));
    // With 106-pixel cells and a widest row of 4096, (4096 - 6 - 78) / 106 gives 37 columns. The
    // clamp raises the count to 1 when no cell fits and lowers it to the longest group, so the
    // sheet is no wider than that group needs. longestGroup starts at 1 to keep the clamp's bounds
    // in order.
    const std::int64_t fitting = (std::int64_t{widestRow} - kGap - kTitleWidth) / layout.cellWidth;
    layout.columns = std::clamp<std::int64_t>(fitting, 1, longestGroup);
    std::int64_t rows = 0;
    for (const auto& group : def.groups)
        rows += rowsOfGroup(group, layout.columns);
    layout.width = saturatedSize(layout.columns, layout.cellWidth, kGap + kTitleWidth);
    layout.height = saturatedSize(std::max<std::int64_t>(rows, 1), layout.cellHeight, kGap);
    return layout;
}

void checkContactSheetSize(const DefFileHead& def, const ContactSheetLayout& layout, const std::string& name)
{
    // Canvases are held as one palette index a pixel, hence 1 byte here and 4 for the sheet. A
    // saturated size is over the limit and is refused here too.
    checkImageSize(def.width, def.height, 1, name + ": canvas");
    checkImageSize(layout.width, layout.height, 4, name + ": contact sheet");
}

// Each call of takeRow gets the same buffer, which is repainted afterwards, so the callback must
// use or copy the bytes before it returns.
void drawContactSheet(const DefFileHead& def, const ContactSheetLayout& layout, const RecordLookup& record,
                      const std::function<void(std::span<const std::uint8_t>)>& takeRow)
{
    const Palette palette = defPalette(def);
    SheetRow row(layout.width);
    row.clear();
    for (int y = 0; y < kGap; ++y)
        takeRow(row.pixels());

    std::vector<Bitmap> cells; // the frames of one row of cells on their canvases
    for (const auto& group : def.groups) {
        const std::string title = "group " + std::to_string(group.number);
        const std::int64_t rows = rowsOfGroup(group, layout.columns);
        for (std::int64_t band = 0; band < rows; ++band) {
            const auto first = static_cast<std::size_t>(band * layout.columns);
            // The last row may be short: 10 frames in 4 columns leave first = 8 and count = 2 in
            // band 2. An empty group has count 0 and shows its title alone.
            const std::size_t count = std::min(static_cast<std::size_t>(layout.columns), group.offsets.size() - first);
            cells.clear();
            // Each record is put on its canvas before the next lookup, since a lookup may replace
            // the record that the last one returned.
            for (std::size_t c = 0; c < count; ++c)
                cells.push_back(frameOnCanvas(record(group.offsets[first + c]), def.width, def.height, palette));

            for (std::int64_t y = 0; y < layout.cellHeight; ++y) {
                row.clear();
                if (band == 0 && y < kGlyph)
                    row.putText(kGap, static_cast<int>(y), title);
                for (std::size_t c = 0; c < count; ++c) {
                    const std::int64_t left = kGap + kTitleWidth + static_cast<std::int64_t>(c) * layout.cellWidth;
                    // Under an 80-pixel canvas the name takes y 82 to 89 and the number y 92 to
                    // 99. The rows between them stay blank, and 100 to 105 are the gap before the
                    // next row of cells.
                    const std::int64_t below = y - def.height - 2; // into the labels under the canvas
                    if (y < def.height) {
                        const auto pixels = cells[c].row(static_cast<std::int32_t>(y));
                        for (std::size_t x = 0; x < pixels.size(); ++x) {
                            const std::uint8_t index = pixels[x];
                            const std::int64_t at = left + static_cast<std::int64_t>(x);
                            if (index == 4)
                                row.put(at, kBackground / 2, kBackground / 2, kBackground / 2);
                            else if (index != 0)
                                row.put(at, palette[index].red, palette[index].green, palette[index].blue);
                        }
                    } else if (below >= 0 && below < kGlyph) {
                        row.putText(left, static_cast<int>(below), frameNameText(group.names[first + c]));
                    } else if (below >= kLabelHeight && below < kLabelHeight + kGlyph) {
                        row.putText(left, static_cast<int>(below - kLabelHeight), std::to_string(first + c + 1));
                    }
                }
                takeRow(row.pixels());
            }
        }
    }
    // Without groups the loop above emits nothing, yet the layout counts one row of cells; these
    // blank rows make up its height.
    if (def.groups.empty()) {
        row.clear();
        for (std::int64_t y = 0; y < layout.cellHeight; ++y)
            takeRow(row.pixels());
    }
}

void encodeContactSheet(DefRecordReader& def, std::int32_t widestRow, const std::string& name, const ByteSink& sink)
{
    const DefOutline& outline = def.outline();
    const ContactSheetLayout layout = contactSheetLayout(outline, widestRow);
    // Has to come before the encoder is made: the casts to 32 bits below would cut off a larger
    // size.
    checkContactSheetSize(outline, layout, name);
    PngRowEncoder png(static_cast<std::int32_t>(layout.width), static_cast<std::int32_t>(layout.height), sink);
    drawContactSheet(
        outline, layout, [&](std::uint32_t offset) -> const DecodedFrame& { return def.record(offset); },
        [&](std::span<const std::uint8_t> row) { png.addRow(row); });
}

RgbaImage contactSheet(const DefFileInfo& def, std::int32_t widestRow)
{
    const ContactSheetLayout layout = contactSheetLayout(def, widestRow);
    checkContactSheetSize(def, layout, "contact sheet");
    RgbaImage sheet(static_cast<std::int32_t>(layout.width), static_cast<std::int32_t>(layout.height));
    std::size_t filled = 0;
    // The lookup's return type is spelled out because a plain lambda would return a copy of the
    // record, and the reference RecordLookup passes on would then outlive it.
    drawContactSheet(
        def, layout,
        [&](std::uint32_t offset) -> const DecodedFrame& {
            const DefFrameInfo* found = recordAt(def, offset);
            if (!found)
                throw DecodeError("no frame record starts here", offset);
            return found->frame;
        },
        [&](std::span<const std::uint8_t> pixels) {
            std::copy(pixels.begin(), pixels.end(), sheet.pixels.begin() + static_cast<std::ptrdiff_t>(filled));
            filled += pixels.size();
        });
    return sheet;
}

} // namespace spritel
