#pragma once

#include "core/bitmap.h"
#include "core/picture.h"
#include "palette/colour_mapping.h"

#include <span>

namespace spritel {

// One palette for all `frames` together: entries 0..7 are copied from `base`, entries 8..255 get up
// to 248 colours chosen (with libimagequant) for the frames' opaque pixels, as `options` classifies
// them (give it the options the frames will be mapped with), so that transparent and shadow pixels
// take no entry. Frames with 248 distinct opaque colours
// or fewer get exactly those colours. Entries left over stay zero; null frame pointers are skipped.
// The colours come sorted (by red, then green, then blue), and the same frames give the same
// palette on every run and machine, whatever their order. Throws Error if the quantizer fails.
Palette quantizePalette(std::span<const RgbaImage* const> frames, const Palette& base,
                        const ColourMapping& options = {});

} // namespace spritel
