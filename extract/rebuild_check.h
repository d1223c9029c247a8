#pragma once

#include "core/bitmap.h"
#include "core/bytes.h"
#include "decode/def_reader.h"
#include "extract/rebuild_layout.h"

#include <optional>
#include <span>
#include <string>

namespace spritel {

// The record a build of the extracted project makes of `picture`: on the layout's canvas, with
// its offsets, and in format 1 with the first picture's size as the full size. Nullopt when the
// encoder refuses the picture (`why` then says why).
struct PictureSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};
std::optional<Bytes> encodeAgain(const Bitmap& picture, const RebuildLayout& layout, PictureSize firstPicture,
                                 std::string& why);

// What differs between a record and the one made again ("box 20 x 31 instead of 20 x 30"; "its
// rows are encoded otherwise"); empty when they are the same.
std::string recordDifference(std::span<const std::uint8_t> stored, std::span<const std::uint8_t> again);

// Why our container would lay the records out otherwise than the DEF does (one after the other in
// list order from the end of the group blocks, a shared record at its first frame's place, nothing
// after the last); empty when it lays them out the same.
std::string containerDifference(const DefOutline& def);

} // namespace spritel
