#pragma once

#include "decode/def_reader.h"
#include "extract/rebuild_layout.h"

#include <cstdint>
#include <map>
#include <string>

namespace spritel {

// A record's picture in a listing: its file and where the box stands in it.
struct ListedPicture {
    std::string file;
    PicturePlacement placement;
};

// The text that goes with pictures extracted without a project: the DEF's header values, then
// group by group each frame's name, picture, record offset, format, box and margins, and where the
// frame's canvas origin lies in its picture. Names and file names are shown escaped.
std::string defListing(const DefOutline& def, const std::string& defName, const std::string& reason,
                       const std::map<std::uint32_t, ListedPicture>& pictures);

} // namespace spritel
