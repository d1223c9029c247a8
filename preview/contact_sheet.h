#pragma once

#include "core/byte_sink.h"
#include "core/picture.h"
#include "decode/def_reader.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace spritel {

// The widest a contact sheet's rows grow unless told otherwise, in pixels.
inline constexpr std::int32_t kDefaultSheetWidth = 4096;

// The widest row asked for, as text: a whole number of pixels from 1 to a picture's longest side
// (a row holds one frame however narrow it is asked to be). Throws std::invalid_argument.
std::int32_t parseSheetWidth(std::string_view text);

// Where things go on a contact sheet of a DEF file: a row of cells per group, wrapped into further
// rows when the frames would pass the widest row asked for (a row holds at least one frame). The
// group's title "group N" stands left of its first row; each frame stands on the DEF's canvas
// with its frame name and its number in the group (from 1) under it. Sizes are 64-bit: they
// come from the file and may be far larger than any picture.
struct ContactSheetLayout {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t columns = 1;   // cells in a row
    std::int64_t cellWidth = 0;
    std::int64_t cellHeight = 0;
};

ContactSheetLayout contactSheetLayout(const DefFileHead& def, std::int32_t widestRow);

// Throws Error, naming `name` (the DEF file), unless the canvas holds pictures and the sheet can
// be made and read back as one: a side of at most kMaxPictureSide and no more bytes than a
// picture may take (4 a pixel), each named with its size and what it would need.
void checkContactSheetSize(const DefFileHead& def, const ContactSheetLayout& layout, const std::string& name);

// The decoded record at a file offset.
using RecordLookup = std::function<const DecodedFrame&(std::uint32_t offset)>;

// Draws the sheet top row first, handing each row (width x 4 bytes of red, green, blue, alpha) to
// `takeRow`. Only one row of cells is on its canvases at a time: each record is looked up when
// its row of cells is drawn. Transparent pixels show the light background, the shadow index
// darkens it.
void drawContactSheet(const DefFileHead& def, const ContactSheetLayout& layout, const RecordLookup& record,
                      const std::function<void(std::span<const std::uint8_t>)>& takeRow);

// The sheet of the DEF file `def` as a PNG picture, drawn and encoded a row at a time into
// `sink`: what `spritel preview --sheet` writes. Throws Error naming `name` (the DEF file) for a
// sheet too large to make (checkContactSheetSize); what the sink throws comes out of it.
void encodeContactSheet(DefRecordReader& def, std::int32_t widestRow, const std::string& name, const ByteSink& sink);

// The whole sheet of a DEF file in memory.
RgbaImage contactSheet(const DefFileInfo& def, std::int32_t widestRow = kDefaultSheetWidth);

} // namespace spritel
