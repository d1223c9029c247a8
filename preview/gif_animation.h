#pragma once

#include "core/bitmap.h"
#include "core/byte_sink.h"
#include "core/bytes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace spritel {

// Shown in place of the shadow index, which a GIF cannot draw half-transparent.
inline constexpr PaletteEntry kGifShadowColour{40, 40, 40, 0};

// The longest side a GIF can hold: its sizes are 16-bit.
inline constexpr std::int32_t kMaxGifSide = 65535;

// Throws Error unless a GIF can be width x height pixels; `what` names the picture and where its
// size comes from ("x.def: canvas").
void checkGifSize(std::int64_t width, std::int64_t height, const std::string& what);

// An animated GIF that loops for ever, made one frame at a time: every frame width x height,
// shown for `delay` hundredths of a second, index 0 transparent, the shadow index drawn dark.
// The bytes go to the sink as they are made, so no more than one frame is ever held. Throws
// Error for a side the format cannot hold (checkGifSize) and when the encoder fails;
// what the sink throws comes out of the call that fed it.
class GifAnimationEncoder {
public:
    GifAnimationEncoder(std::int32_t width, std::int32_t height, const Palette& palette, int delay, ByteSink sink);
    GifAnimationEncoder(const GifAnimationEncoder&) = delete;
    GifAnimationEncoder& operator=(const GifAnimationEncoder&) = delete;
    ~GifAnimationEncoder();

    // The next frame; it must be width x height.
    void addFrame(const Bitmap& frame);
    // Writes the end of the file; at least one frame must have been added.
    void finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The whole animation of `frames` (all of one size) in memory.
Bytes encodeGifAnimation(const std::vector<Bitmap>& frames, const Palette& palette, int delay);

} // namespace spritel
