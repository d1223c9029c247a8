#pragma once

// The frames inside one file, as entry texts for a new project: every frame of an Aseprite file,
// the frames of one of its tags, or the cells of a sprite sheet cut by a grid or by the JSON
// sheet data an exporter wrote beside it.

#include "core/sheet_data.h"
#include "core/sheet_grid.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spritel {

// How a picture file is cut into frames: by a grid, or as sheet data lists them. Neither: each
// picture is one frame.
struct SheetCutting {
    std::optional<SheetGrid> grid;
    std::optional<SheetData> data;
};

// Reads sheet data from a JSON file, checking its size before reading it. Throws Error naming it.
SheetData readSheetData(const std::filesystem::path& path);

// The entries `pattern` stands for when it names a file (taken from the current directory):
//  - an Aseprite file: "hero.aseprite#1" ... for every frame in order;
//  - "hero.aseprite:walk", when no file has that whole name: the frames of tag "walk" in playing
//    order (core/aseprite_reader.h, tagFrames); with sheet data, "sheet.png:walk" likewise;
//  - a picture with a grid or sheet data: "sheet.png#X,Y,W,H" for each cell;
//  - any other file: the pattern itself.
// None when the pattern names no file. Throws Error naming the file for what cannot be read, a
// tag that is not there, and cells that do not lie on the picture.
std::optional<std::vector<std::string>> framesInsideFile(const std::string& pattern, const SheetCutting& cutting);

// One group of a project made from the tags of a file.
struct TagGroup {
    std::string tag;
    std::uint8_t number = 0;
    std::vector<std::string> entries;
};

// A group per tag of an Aseprite file (or of sheet data, for a picture), in the file's order:
// the tag's frames in playing order; the group number from the tag's user data when it reads
// "group N", else the tag's position (from 0). Throws Error when the file has no tag, or a tag's
// number is no group number.
std::vector<TagGroup> tagGroups(const std::string& file, const SheetCutting& cutting);

// Whether `file` is an Aseprite file with a visible layer named `border`.
bool hasBorderLayer(const std::string& file);

} // namespace spritel
