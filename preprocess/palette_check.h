#pragma once

#include "core/bitmap.h"
#include "core/frame_source.h"
#include "core/frame_list.h"
#include "core/project.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace spritel {

// Sum of all 1,024 palette bytes, reserved bytes included.
std::uint32_t paletteSum(const Palette& palette);

// Palettes whose sum differs from the reference by more than this are reported.
inline constexpr std::uint32_t kPaletteTolerance = 1024;

// How many differing entries a mismatch lists at most.
inline constexpr std::size_t kListedPaletteDifferences = 4;

// One palette entry that differs from the first frame's.
struct PaletteDifference {
    std::size_t index = 0;
    PaletteEntry expected; // the first frame's
    PaletteEntry found;
    bool operator==(const PaletteDifference&) const = default;
};

// A frame whose palette is not the first frame's.
struct PaletteMismatch {
    std::size_t position = 0;     // list position, 1-based, separators counted
    std::string entry;            // the entry's text
    FrameSource source;           // the frame read
    std::vector<PaletteDifference> differences; // the first differing entries (red, green, blue)
    std::size_t differenceCount = 0;            // how many entries differ in all
};

// When a palette counts as another one: the sums of its bytes lie more than kPaletteTolerance
// apart (the check that can stop a build), or any entry's colour differs.
enum class PaletteRule { SumTolerance, ExactColours };

// Compares the palette of every indexed frame with the first one's, in list order (true-colour
// frames have none to compare). Relative entries are read from `entryBase`. A frame that cannot
// be read is an Error naming it.
std::vector<PaletteMismatch> findPaletteMismatches(const FrameList& list, const std::filesystem::path& entryBase,
                                                   PaletteRule rule);

// The frames a build of `project` stops at before writing anything: with the palette check on,
// those whose palette sum is out of tolerance; none with it off. The build and the lint both ask
// this, so a check reports exactly what a build would refuse. Throws what findPaletteMismatches
// throws.
std::vector<PaletteMismatch> paletteCheckStops(const Project& project);

// A palette warning that an artist can act on: the file, its list position and the first
// differing palette entries, e.g. "art/b1.bmp (entry 4): another palette than the first frame's:
// colour 8 is #112233 instead of #102030, colour 9 is ... and 33 more".
std::string paletteMismatchText(const PaletteMismatch& mismatch);

} // namespace spritel
