#include "extract/rebuild_layout.h"

#include "core/byte_words.h"
#include "core/limits.h"
#include "core/settings.h"

#include <algorithm>
#include <limits>

namespace spritel {

namespace {

constexpr std::int64_t kRawSide = 32;

// The values one manual offset may take so that every record comes back: at least `lower` (every
// box starts inside its picture), at most `upper` (boxes end inside a canvas whose size is given),
// and exactly each value a record pins it to.
struct OffsetRange {
    std::int64_t lower = std::numeric_limits<std::int64_t>::min();
    std::int64_t upper = std::numeric_limits<std::int64_t>::max();
    std::vector<std::int64_t> pins;

    void atLeast(std::int64_t value) { lower = std::max(lower, value); }
    void atMost(std::int64_t value) { upper = std::min(upper, value); }
    void pin(std::int64_t value) { pins.push_back(value); }

    // A pinned value, else 0 (no offset) where the range allows it, else the nearest end. Never
    // below `lower`: the pictures hold their boxes whatever the records say.
    std::int32_t choose(std::vector<std::string>& differences, const char* axis) const
    {
        const std::int64_t wanted = pins.empty() ? std::clamp<std::int64_t>(0, lower, std::max(lower, upper)) : pins.front();
        const bool agree = std::all_of(pins.begin(), pins.end(), [&](std::int64_t pin) { return pin == wanted; })
                           && wanted >= lower && wanted <= upper;
        if (!agree)
            differences.push_back(std::string("the frames' ") + axis + " margins fit no one manual offset");
        const std::int64_t value = std::max(wanted, lower);
        constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
        if (value < lowest || value > highest)
            differences.push_back(std::string("the frames' ") + axis + " margins need an offset past 32 bits");
        return static_cast<std::int32_t>(std::clamp(value, lowest, highest));
    }
};

// Left-right: the box starts at its first opaque column, which a measurement finds again as long
// as it stands inside the picture. A record with nothing opaque right of its first column was
// measured with that column at the canvas's left edge (its width then comes from the canvas),
// unless it is one column wide.
void constrainColumns(OffsetRange& x, const RecordFacts& record, std::optional<std::int64_t> canvasWidth)
{
    const FrameHeader& h = record.header;
    const BoxShape& s = record.shape;
    x.atLeast(-std::int64_t{h.leftMargin});
    if (s.empty || (s.lastColumn == 0 && h.width != 1)) {
        x.pin(-std::int64_t{h.leftMargin});
        return;
    }
    if (s.lastColumn == 0)
        x.atLeast(1 - std::int64_t{h.leftMargin});
    if (canvasWidth)
        x.atMost(*canvasWidth - 1 - s.lastColumn - h.leftMargin);
}

// Up-down: the box starts at its first opaque row and ends one row below its last, or at the
// canvas's bottom edge; an empty record starts at that edge.
void constrainRows(OffsetRange& y, const RecordFacts& record, std::optional<std::int64_t> canvasHeight)
{
    const FrameHeader& h = record.header;
    const BoxShape& s = record.shape;
    const std::int64_t top = h.topMargin;
    y.atLeast(-top);
    if (!canvasHeight) {
        if (s.empty)
            y.atLeast(1 - top); // the picture is as high as the box's top
        return;
    }
    if (s.empty)
        y.pin(*canvasHeight - top);
    else if (s.lastRow + 1 == static_cast<std::int64_t>(h.height))
        y.pin(*canvasHeight - h.height - top);
    else
        y.atMost(*canvasHeight - h.height - top);
}

bool validCanvas(std::int32_t width, std::int32_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxCanvasSide && height <= kMaxCanvasSide;
}

// The width a picture measured on its own canvas must have so that a box with nothing opaque
// right of its first column, standing at column 0, reaches `boxRight`: such a box ends one column
// past the width, or at the width where that is a multiple of 4.
std::int64_t widthForOpenBox(std::int64_t boxRight)
{
    if (boxRight % 4 == 1)
        return boxRight;
    return boxRight - 1;
}

} // namespace

namespace {

// The first column of `row` (`size` pixels) holding a pixel other than 0, or `size`; then the
// last such column. Eight pixels a step, as most of a box is its transparent margin.
std::size_t firstOpaque(const std::uint8_t* row, std::size_t size)
{
    std::size_t x = 0;
    for (; x + words::kSize <= size; x += words::kSize)
        if (const std::uint64_t word = words::load(row + x))
            return x + static_cast<std::size_t>(words::firstLane(word));
    while (x < size && row[x] == 0)
        ++x;
    return x;
}

std::size_t lastOpaque(const std::uint8_t* row, std::size_t size)
{
    std::size_t end = size;
    for (; end >= words::kSize; end -= words::kSize)
        if (const std::uint64_t word = words::load(row + end - words::kSize))
            return end - words::kSize + static_cast<std::size_t>(words::lastLane(word));
    while (end > 0 && row[end - 1] == 0)
        --end;
    return end - 1;
}

} // namespace

BoxShape boxShape(const Bitmap& box)
{
    BoxShape shape;
    for (std::int32_t y = 0; y < box.height; ++y) {
        const auto row = box.row(y);
        const std::size_t first = firstOpaque(row.data(), row.size());
        if (first == row.size())
            continue;
        const auto left = static_cast<std::int32_t>(first);
        const auto right = static_cast<std::int32_t>(lastOpaque(row.data(), row.size()));
        if (shape.empty) {
            shape = {false, left, right, y, y};
            continue;
        }
        shape.firstColumn = std::min(shape.firstColumn, left);
        shape.lastColumn = std::max(shape.lastColumn, right);
        shape.lastRow = y;
    }
    return shape;
}

RebuildLayout planRebuildLayout(std::uint32_t format, std::int32_t defWidth, std::int32_t defHeight,
                                const std::vector<RecordFacts>& records, std::size_t first)
{
    RebuildLayout layout;
    layout.format = format;
    const FrameHeader& head = records.at(first).header;
    const bool raw = format == static_cast<std::uint32_t>(FrameFormat::Raw);
    // The DEF's size is its first frame's unless a fixed canvas gave it.
    const bool sizeOfFirst = raw ? defWidth == kRawSide && defHeight == kRawSide
                                 : static_cast<std::uint32_t>(defWidth) == head.fullWidth
                                       && static_cast<std::uint32_t>(defHeight) == head.fullHeight;
    if (!sizeOfFirst) {
        if (validCanvas(defWidth, defHeight))
            layout.fixedCanvas = std::pair{defWidth, defHeight};
        else
            layout.differences.push_back("its size " + std::to_string(defWidth) + " x " + std::to_string(defHeight)
                                         + " is no canvas size a project can give");
    }
    if (raw)
        return layout; // raw frames take no offsets

    OffsetRange x;
    OffsetRange y;
    for (std::size_t r = 0; r < records.size(); ++r) {
        const FrameHeader& h = records[r].header;
        // The canvas a record was measured on, where the rebuild gives it: a fixed one; the first
        // frame's own in format 1; each frame's own, as stored, in format 3.
        std::optional<std::pair<std::int64_t, std::int64_t>> canvas;
        if (layout.fixedCanvas)
            canvas = *layout.fixedCanvas;
        else if (format == static_cast<std::uint32_t>(FrameFormat::BlockSegment) || r == first)
            canvas = std::pair<std::int64_t, std::int64_t>{h.fullWidth, h.fullHeight};
        if (format == static_cast<std::uint32_t>(FrameFormat::BlockSegment))
            x.pin(-std::int64_t{h.leftMargin}); // every format 3 box starts at the canvas's left edge
        else
            constrainColumns(x, records[r], canvas ? std::optional(canvas->first) : std::nullopt);
        constrainRows(y, records[r], canvas ? std::optional(canvas->second) : std::nullopt);
        // On a fixed canvas the first picture keeps the size its header gives as the full size,
        // so its pixels must lie inside that.
        if (layout.fixedCanvas && r == first && !records[r].shape.empty
            && format == static_cast<std::uint32_t>(FrameFormat::RowSegment)) {
            x.atMost(std::int64_t{h.fullWidth} - 1 - records[r].shape.lastColumn - h.leftMargin);
            y.atMost(std::int64_t{h.fullHeight} - 1 - records[r].shape.lastRow - h.topMargin);
        }
    }
    layout.offsets.x = x.choose(layout.differences, "left");
    layout.offsets.y = y.choose(layout.differences, "top");
    return layout;
}

PicturePlacement placeRecord(const RebuildLayout& layout, const RecordFacts& record, bool isFirst)
{
    const FrameHeader& h = record.header;
    const BoxShape& s = record.shape;
    PicturePlacement p;
    const bool raw = layout.format == static_cast<std::uint32_t>(FrameFormat::Raw);
    p.boxLeft = std::max<std::int64_t>(std::int64_t{h.leftMargin} + (raw ? 0 : layout.offsets.x), 0);
    p.boxTop = std::max<std::int64_t>(std::int64_t{h.topMargin} + (raw ? 0 : layout.offsets.y), 0);
    if (raw) {
        p.width = kRawSide;
        p.height = kRawSide;
    } else if (layout.format == static_cast<std::uint32_t>(FrameFormat::BlockSegment) || isFirst) {
        // Format 3 records hold their canvas; format 1's full size is the first picture's.
        p.width = h.fullWidth;
        p.height = h.fullHeight;
    } else if (layout.fixedCanvas) {
        p.width = layout.fixedCanvas->first;
        p.height = layout.fixedCanvas->second;
    } else {
        // Format 1 frames after the first were measured on their own size, which no header
        // holds: the first frame's, unless the box says otherwise.
        const bool openRight = s.empty || (s.lastColumn == 0 && h.width != 1);
        p.width = openRight ? widthForOpenBox(p.boxLeft + h.width) : h.fullWidth;
        if (s.empty)
            p.height = p.boxTop;
        else if (s.lastRow + 1 == static_cast<std::int64_t>(h.height))
            p.height = p.boxTop + h.height;
        else
            p.height = std::max<std::int64_t>(h.fullHeight, p.boxTop + h.height);
    }
    if (!s.empty) {
        p.width = std::max(p.width, p.boxLeft + s.lastColumn + 1);
        p.height = std::max(p.height, p.boxTop + s.lastRow + 1);
    }
    p.width = std::max<std::int64_t>(p.width, 1);
    p.height = std::max<std::int64_t>(p.height, 1);
    return p;
}

} // namespace spritel
