#pragma once

#include "core/picture.h"
#include "decode/def_reader.h"

namespace spritel {

// Every group of a DEF file on one picture: a row per group with "group N" on its left, its
// frames on the DEF's canvas side by side, each with its frame name and its number in the group
// (from 1) under it. Transparent pixels show the light background, the shadow index darkens it.
RgbaImage contactSheet(const DefFileInfo& def);

} // namespace spritel
