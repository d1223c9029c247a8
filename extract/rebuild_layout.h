#pragma once

#include "core/bitmap.h"
#include "encode/frame_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace spritel {

// Where a record's pixels other than index 0 lie in its box (columns and rows of the box).
struct BoxShape {
    bool empty = true;
    std::int32_t firstColumn = 0;
    std::int32_t lastColumn = -1;
    std::int32_t firstRow = 0;
    std::int32_t lastRow = -1;
};
BoxShape boxShape(const Bitmap& box);

// What the layout needs of one record: its header and where its pixels lie.
struct RecordFacts {
    FrameHeader header;
    BoxShape shape;
};

// The settings that put every record back where it was: the canvas every frame is measured on
// (a fixed size) and the manual offsets, and why the DEF cannot come back byte for byte where the
// records cannot agree on them.
struct RebuildLayout {
    std::uint32_t format = 0;
    std::optional<std::pair<std::int32_t, std::int32_t>> fixedCanvas; // width, height
    ManualOffsets offsets;
    std::vector<std::string> differences;
};

// `records` in file order; `first` is the record of the DEF's first entry, `defWidth` and
// `defHeight` the DEF header's size.
RebuildLayout planRebuildLayout(std::uint32_t format, std::int32_t defWidth, std::int32_t defHeight,
                                const std::vector<RecordFacts>& records, std::size_t first);

// A record's picture: its size and where the box's top-left corner stands in it. The picture
// holds every pixel of the box other than index 0, whatever the margins.
struct PicturePlacement {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t boxLeft = 0;
    std::int64_t boxTop = 0;
};
PicturePlacement placeRecord(const RebuildLayout& layout, const RecordFacts& record, bool isFirst);

} // namespace spritel
