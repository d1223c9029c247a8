/*
 * Finds out whether building the extracted project would give the DEF's bytes back. encodeAgain()
 * encodes a picture under the planned layout and recordDifference() compares such a record with
 * the stored one. containerDifference() needs no pictures: it checks from the outline alone that
 * the records stand where a build would put them. Both comparisons return the first difference as
 * text, or an empty string for none.
 */
#include "extract/rebuild_check.h"

#include "core/error.h"
#include "core/settings.h"
#include "encode/block_segment_format.h"
#include "encode/canvas_view.h"
#include "encode/def_layout.h"
#include "encode/raw_format.h"
#include "encode/row_segment_format.h"

#include <set>

namespace spritel {

namespace {

CanvasView canvasOf(const Bitmap& picture, const RebuildLayout& layout)
{
    return layout.fixedCanvas ? CanvasView(picture, layout.fixedCanvas->first, layout.fixedCanvas->second)
                              : CanvasView(picture);
}

std::string sizeText(std::uint32_t width, std::uint32_t height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

} // namespace

std::optional<Bytes> encodeAgain(const Bitmap& picture, const RebuildLayout& layout, PictureSize firstPicture,
                                 std::string& why)
{
    try {
        switch (static_cast<FrameFormat>(layout.format)) {
        // Raw frames take neither offsets nor a fixed canvas, so the picture goes in as it is.
        case FrameFormat::Raw: return encodeRawFrame(picture, "picture");
        case FrameFormat::RowSegment: {
            // The casts keep 16 bits, so neither side of the first picture may exceed 65535.
            const RowSegmentParams params{static_cast<std::uint16_t>(firstPicture.width),
                                          static_cast<std::uint16_t>(firstPicture.height), layout.offsets};
            return encodeRowSegmentFrame(canvasOf(picture, layout), params);
        }
        case FrameFormat::BlockSegment: return encodeBlockSegmentFrame(canvasOf(picture, layout), layout.offsets, "picture");
        }
        // Reached when the layout's format number matches no case, as each case returns.
        why = "format " + std::to_string(layout.format) + " has no encoder";
    } catch (const Error& e) {
        // Only an Error becomes a reason; other exceptions, such as a failed allocation, pass on
        // to the caller.
        why = e.what();
    }
    return std::nullopt;
}

std::string recordDifference(std::span<const std::uint8_t> stored, std::span<const std::uint8_t> again)
{
    // Header fields come first because they give a more telling reason than unequal bytes. If box
    // and margins both differ, only the box is reported. Records too short for a header go
    // straight to the byte comparison.
    if (stored.size() >= kFrameHeaderSize && again.size() >= kFrameHeaderSize) {
        const FrameHeader a = parseFrameHeader(stored);
        const FrameHeader b = parseFrameHeader(again);
        if (a.fullWidth != b.fullWidth || a.fullHeight != b.fullHeight)
            return "full size " + sizeText(b.fullWidth, b.fullHeight) + " instead of " + sizeText(a.fullWidth, a.fullHeight);
        if (a.width != b.width || a.height != b.height)
            return "box " + sizeText(b.width, b.height) + " instead of " + sizeText(a.width, a.height);
        if (a.leftMargin != b.leftMargin || a.topMargin != b.topMargin)
            return "margins " + std::to_string(b.leftMargin) + ", " + std::to_string(b.topMargin) + " instead of "
                   + std::to_string(a.leftMargin) + ", " + std::to_string(a.topMargin);
    }
    // Given both ends, equal() compares lengths too, so a record that is merely the beginning of
    // the other counts as different.
    if (std::equal(stored.begin(), stored.end(), again.begin(), again.end()))
        return {};
    return "its pixels are encoded otherwise than a build encodes them";
}

std::string containerDifference(const DefOutline& def)
{
    std::size_t entries = 0;
    for (const auto& group : def.groups)
        entries += group.offsets.size();
    // The offset at which the next new record is expected, in 64 bits so that the sum can pass the
    // range of a 32-bit offset. With data from byte 800 and records of 100 and 60 bytes, it goes
    // 800, 900, 960.
    std::uint64_t next = defDataStart(def.groups.size(), entries);
    std::set<std::uint32_t> placed;
    for (const auto& group : def.groups)
        for (const std::uint32_t offset : group.offsets) {
            // Skipping repeats also keeps a shared record's size from being added twice.
            if (!placed.insert(offset).second)
                continue; // a shared record stays where its first frame put it
            if (offset != next)
                return "its records do not follow one another in frame order";
            const DefRecordInfo* record = recordAt(def, offset);
            next += record ? record->recordSize : 0;
        }
    // A file of 1000 bytes whose records end at 960 reports 40. The min keeps the unsigned
    // subtraction from wrapping when next is past the file's end.
    if (next != def.fileSize)
        return "it holds " + std::to_string(def.fileSize - std::min<std::uint64_t>(next, def.fileSize))
               + " bytes after its last record";
    return {};
}

} // namespace spritel
