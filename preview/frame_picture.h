#pragma once

#include "core/picture.h"
#include "decode/def_reader.h"

#include <array>
#include <cstdint>
#include <string>

namespace spritel {

// What a viewer shows of the special indices 0-7 when it picks them out (red, green, blue,
// alpha): 0 transparent, 1 to 7 colours that are easy to tell apart from each other and from
// a sprite's own colours.
inline constexpr std::array<std::array<std::uint8_t, 4>, 8> kSpecialIndexColours{{
    {0, 0, 0, 0},       // transparent
    {255, 0, 255, 255}, // magenta
    {0, 230, 255, 255}, // cyan
    {255, 230, 0, 255}, // yellow
    {30, 80, 255, 255}, // blue
    {255, 130, 0, 255}, // orange
    {0, 190, 60, 255},  // green
    {230, 0, 0, 255},   // red
}};

// Throws Error, naming `name` and the record, unless every record's canvas can be drawn as a
// picture of 4 bytes a pixel (framePicture) within the limits of core/limits.h.
void checkRecordCanvases(const DefOutline& def, const std::string& name);

// A frame of a DEF file as a viewer shows it: its record's full canvas (at least 1 x 1) with the
// stored box at its margins, index 0 where nothing is stored; what falls outside the canvas is
// cut off. Index 0 is fully transparent; every other index has the DEF's colour, or with
// `markSpecial` indices 1-7 have kSpecialIndexColours. The canvas must have been checked.
RgbaImage framePicture(const DefFileHead& def, const DecodedFrame& frame, bool markSpecial);

} // namespace spritel
