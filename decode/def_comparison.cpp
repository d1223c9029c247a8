/*
 * Compares two DEF files by position: group g with group g, frame f with frame f, whatever their
 * numbers or names. The header, palette, counts and names come from the outlines the readers
 * already hold, while pixels need each pair of records decoded. Pixels are compared on the canvas
 * rather than box against box, so two frames cropped differently can still show the same picture.
 * Only differences are stored, so equal files leave every part of the result empty.
 */
#include "decode/def_comparison.h"

#include <algorithm>

namespace spritel {

namespace {

template <typename T>
std::optional<Differing<T>> differing(const T& a, const T& b)
{
    if (a == b)
        return std::nullopt;
    return Differing<T>{a, b};
}

FrameBox boxOf(const FrameHeader& header)
{
    return {header.width, header.height, header.leftMargin, header.topMargin};
}

bool insideBox(const DecodedFrame& frame, std::int64_t x, std::int64_t y)
{
    // The sums are made in 64 bits, as a margin plus a box size may exceed 32. The right and
    // bottom edges are outside: a left margin of 2 and a width of 3 cover columns 2 to 4.
    const std::int64_t left = frame.header.leftMargin, top = frame.header.topMargin;
    return x >= left && y >= top && x < left + frame.box.width && y < top + frame.box.height;
}

// Differing pixels of `frame`'s box against `other` at the same canvas places, skipping those
// inside `skip`'s box (already counted); the first in reading order is kept.
void countAgainst(const DecodedFrame& frame, const DecodedFrame& other, const DecodedFrame* skip, FrameComparison& out)
{
    const std::int64_t left = frame.header.leftMargin, top = frame.header.topMargin;
    for (std::int32_t y = 0; y < frame.box.height; ++y)
        for (std::int32_t x = 0; x < frame.box.width; ++x) {
            const std::int64_t cx = left + x, cy = top + y;
            if (skip && insideBox(*skip, cx, cy))
                continue;
            if (frame.box.at(x, y) == canvasPixel(other, cx, cy))
                continue;
            // A count of 0 means no position is stored yet. The order test matters in the second
            // pass, whose box may reach above or to the left of what the first pass found.
            if (out.differingPixels == 0 || cy < out.firstY || (cy == out.firstY && cx < out.firstX)) {
                out.firstX = cx;
                out.firstY = cy;
            }
            ++out.differingPixels;
        }
}

} // namespace

std::uint8_t canvasPixel(const DecodedFrame& frame, std::int64_t x, std::int64_t y)
{
    // This test must come first: it keeps the coordinates below within the box, and so within 32
    // bits.
    if (!insideBox(frame, x, y))
        return 0;
    return frame.box.at(static_cast<std::int32_t>(x - frame.header.leftMargin),
                        static_cast<std::int32_t>(y - frame.header.topMargin));
}

DefComparison compareDefs(DefRecordReader& a, DefRecordReader& b)
{
    const DefOutline& left = a.outline();
    const DefOutline& right = b.outline();
    DefComparison result;
    result.typeCode = differing(left.typeCode, right.typeCode);
    result.width = differing(left.width, right.width);
    result.height = differing(left.height, right.height);
    for (std::size_t i = 0; i < left.palette.size(); ++i)
        if (left.palette[i] != right.palette[i])
            result.palette.push_back({i, {left.palette[i], right.palette[i]}});
    result.groupCount = differing(left.groups.size(), right.groups.size());

    // Groups or frames that only one file has are not visited; they show up only in the differing
    // counts.
    const std::size_t groups = std::min(left.groups.size(), right.groups.size());
    for (std::size_t g = 0; g < groups; ++g) {
        const DefGroupInfo& ga = left.groups[g];
        const DefGroupInfo& gb = right.groups[g];
        GroupComparison group{g, differing(ga.number, gb.number), differing(ga.names.size(), gb.names.size())};
        if (group.number || group.frameCount)
            result.groups.push_back(group);

        const std::size_t frames = std::min(ga.names.size(), gb.names.size());
        for (std::size_t f = 0; f < frames; ++f) {
            FrameComparison frame;
            frame.group = g;
            frame.frame = f;
            frame.name = differing(ga.names[f], gb.names[f]);
            // A reader keeps just its last decoded record, so these references hold until it is
            // asked for another offset. `a` and `b` must therefore be two separate readers.
            const DecodedFrame& ra = a.record(ga.offsets[f]);
            const DecodedFrame& rb = b.record(gb.offsets[f]);
            frame.format = differing(ra.header.format, rb.header.format);
            frame.box = differing(boxOf(ra.header), boxOf(rb.header));
            countAgainst(ra, rb, nullptr, frame);
            // The first pass covers a's box, this one the part of b's box outside it, so no pixel
            // counts twice. With one-row boxes of index 5 over columns 0 to 3 and 2 to 5, the
            // first pass counts columns 0 and 1, the second 4 and 5.
            countAgainst(rb, ra, &ra, frame);
            // A frame can be listed with no differing pixels, for example when only its format or
            // cropping changed.
            if (frame.name || frame.format || frame.box || frame.differingPixels > 0)
                result.frames.push_back(frame);
        }
    }
    return result;
}

} // namespace spritel
