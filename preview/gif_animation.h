#pragma once

#include "core/bitmap.h"
#include "core/bytes.h"

#include <vector>

namespace spritel {

// Shown in place of the shadow index, which a GIF cannot draw half-transparent.
inline constexpr PaletteEntry kGifShadowColour{40, 40, 40, 0};

// An animated GIF that loops for ever: every frame (all of one size) shown for `delay` hundredths
// of a second, index 0 transparent, the shadow index drawn dark. Throws Error when the encoder
// fails.
Bytes encodeGifAnimation(const std::vector<Bitmap>& frames, const Palette& palette, int delay);

} // namespace spritel
