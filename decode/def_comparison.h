#pragma once

#include "core/group_names.h"
#include "decode/def_reader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace spritel {

// One value of two DEF files, kept where they differ.
template <typename T>
struct Differing {
    T a{};
    T b{};
};

// Where a frame's box stands on the canvas.
struct FrameBox {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t left = 0;
    std::int32_t top = 0;
    bool operator==(const FrameBox&) const = default;
};

// A frame at the same place (group and position) of both files that differs.
struct FrameComparison {
    std::size_t group = 0;  // counted from 0, in file order
    std::size_t frame = 0;  // counted from 0 in its group
    std::optional<Differing<FrameNameField>> name;
    std::optional<Differing<std::uint32_t>> format;
    std::optional<Differing<FrameBox>> box;
    std::uint64_t differingPixels = 0; // on the canvas, a pixel outside a box being index 0
    std::int64_t firstX = 0;           // the first differing pixel, rows from the top, on the
    std::int64_t firstY = 0;           // canvas (the box's margins added); valid with a count
};

// A group at the same place of both files whose number or frame count differs.
struct GroupComparison {
    std::size_t group = 0; // counted from 0
    std::optional<Differing<std::uint32_t>> number;
    std::optional<Differing<std::size_t>> frameCount;
};

// A palette entry whose colours (red, green, blue) differ.
struct PaletteEntryDifference {
    std::size_t index = 0;
    Differing<std::array<std::uint8_t, 3>> colours;
};

// What differs between two DEF files, part by part; every list holds only what differs.
struct DefComparison {
    std::optional<Differing<std::uint32_t>> typeCode;
    std::optional<Differing<std::int32_t>> width;
    std::optional<Differing<std::int32_t>> height;
    std::vector<PaletteEntryDifference> palette;
    std::optional<Differing<std::size_t>> groupCount;
    std::vector<GroupComparison> groups;
    std::vector<FrameComparison> frames;     // frames present in both files

    bool same() const
    {
        return !typeCode && !width && !height && palette.empty() && !groupCount && groups.empty() && frames.empty();
    }
};

// Compares two DEF files read by `a` and `b`: the header, the palette, and group by group and
// frame by frame (as far as both have them) the group numbers, frame counts, frame names, formats,
// boxes and pixels. Records are decoded one at a time from each file. Faults in either file throw
// as the reader does.
DefComparison compareDefs(DefRecordReader& a, DefRecordReader& b);

// A decoded frame's index at a canvas position (its box placed at its margins), 0 outside its box.
std::uint8_t canvasPixel(const DecodedFrame& frame, std::int64_t x, std::int64_t y);

} // namespace spritel
