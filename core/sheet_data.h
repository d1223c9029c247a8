#pragma once

// Where the frames of a sprite sheet lie, from the JSON a sheet exporter writes beside it:
// Aseprite's "--data" file (frames as an array or as an object by name, "meta.frameTags") and
// the same shape as other packers write it (TexturePacker's JSON array and hash formats).

#include "core/aseprite_reader.h"
#include "core/sheet_grid.h"

#include <string>
#include <string_view>
#include <vector>

namespace spritel {

struct SheetData {
    std::vector<PixelRect> frames;   // each frame's rectangle on the sheet, in the file's order
    std::vector<AsepriteTag> tags;   // "frameTags", with "data" as the tag's user text
    std::string image;               // "meta.image": the sheet's file name, empty when not given
};

// Reads the JSON text. Throws Error starting with `name` for text that is no JSON, for a frame
// without a whole "frame" rectangle, for frames packed rotated or trimmed (their pixels are not
// the frame as drawn: export them untrimmed and unrotated), for more frames than kMaxSheetCells
// and for a tag outside the frames.
SheetData parseSheetData(std::string_view json, const std::string& name);

} // namespace spritel
