// Aseprite files from bytes: the header, layers, cels, palettes and tags read, tags played, and
// the first frames composed (inflating their cels). The target keeps canvases and cels to
// kMaxAsepritePixels through the reader's own option, and composes at most kMaxComposedFrames:
// every size check still runs, and a few KiB of linked cels cannot ask for seconds of blending.
#include "core/aseprite_compose.h"
#include "core/aseprite_reader.h"
#include "core/error.h"
#include "tests/fuzz/fuzz_support.h"

#include <algorithm>

using namespace spritel;

namespace {

constexpr std::uint64_t kMaxAsepritePixels = fuzz::kMaxFuzzedPixels / 16;
constexpr std::size_t kMaxComposedFrames = 4;

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        AsepriteOptions options;
        options.maxPixels = kMaxAsepritePixels;
        options.layerRoles = size % 2 == 0;
        const AsepriteSprite sprite = parseAseprite(fuzz::bytes(data, size), "fuzz", options);
        check(sprite.frameCount() >= 1 && sprite.paletteOfFrame.size() == sprite.frameCount());
        for (const AsepriteTag& tag : sprite.tags) {
            const auto frames = tagFrames(tag);
            check(!frames.empty() && std::all_of(frames.begin(), frames.end(), [&](std::uint16_t f) {
                return f >= tag.from && f <= tag.to;
            }));
            (void)findTag(sprite, tag.name); // two tags of one name throw
        }
        const std::size_t pixels = static_cast<std::size_t>(sprite.width) * static_cast<std::size_t>(sprite.height);
        for (std::size_t frame = 0; frame < std::min(sprite.frameCount(), kMaxComposedFrames); ++frame) {
            const AsepriteFrame composed = composeFrame(sprite, frame);
            if (const auto* bitmap = std::get_if<Bitmap>(&composed.picture))
                check(bitmap->pixels.size() == pixels);
            else
                check(std::get<RgbaImage>(composed.picture).pixels.size() == pixels * 4);
            check(composed.shadowMask.size() == (sprite.hasShadowLayer ? pixels : 0));
        }
    } catch (const Error&) {
    }
    return 0;
}
