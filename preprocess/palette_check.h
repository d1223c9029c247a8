#pragma once

#include "core/bitmap.h"
#include "core/frame_list.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace spritel {

// Sum of all 1,024 palette bytes, reserved bytes included.
std::uint32_t paletteSum(const Palette& palette);

// Palettes whose sum differs from the reference by more than this are reported.
inline constexpr std::uint32_t kPaletteTolerance = 1024;

// Compares the palette sum of every frame entry with the first entry's and calls `report` with
// "Wrong palette in <position> Frame" for each far-off one, in list order (positions 1-based,
// separators counted). Relative entries are read from `entryBase`. Returns true when anything
// was reported. A frame that cannot be read is an Error naming it.
bool reportPaletteMismatches(const FrameList& list, const std::filesystem::path& entryBase,
                     const std::function<void(const std::string&)>& report);

} // namespace spritel
