#pragma once

#include "core/file_frames.h"
#include "core/frame_list.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace spritel {

// One group of a project made from files on disk: its group number and where its frames are.
// Each pattern is a file (an Aseprite file's frames, a sheet's cells: core/file_frames.h), a tag
// of one ("hero.aseprite:walk"), a folder (its .bmp and .png files) or a glob such as "walk*.bmp"
// (the .bmp and .png files it matches); relative ones are taken from the current directory.
struct GroupSource {
    std::uint8_t number = 0;
    std::vector<std::string> patterns;
};

// A group number given as text: a whole number 0..255. Throws std::invalid_argument.
std::uint8_t readGroupNumber(std::string_view text);

// The frames of each pattern, in natural order (walk2 before walk10); the patterns in the order
// given, the groups in the order given, each followed by a separator entry, and each group's
// number in the group-number table. A pattern that finds no picture is an Error naming it.
FrameList frameListFromGroups(const std::vector<GroupSource>& groups, const SheetCutting& cutting = {});

// A group for each tag of `file` (core/file_frames.h, tagGroups), each followed by a separator
// entry, its number in the group-number table.
FrameList frameListFromTags(const std::string& file, const SheetCutting& cutting = {});

// Natural order of file names: runs of digits compare by their value, the rest by letter
// regardless of case; ties fall back to the plain text.
bool naturalLess(std::string_view a, std::string_view b);

} // namespace spritel
