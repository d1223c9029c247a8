#include "preview/gif_animation.h"

#include "core/error.h"

#include <gif_lib.h>

#include <memory>
#include <string>

namespace spritel {

namespace {

int appendToBytes(GifFileType* gif, const GifByteType* data, int length)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

void check(int result, GifFileType* gif, const char* step)
{
    if (result != GIF_OK)
        throw Error(std::string("GIF encoder: ") + step + ": " + GifErrorString(gif->Error));
}

struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// The NETSCAPE2.0 application block: loop for ever.
void putLoopForever(GifFileType* gif)
{
    static const GifByteType kName[] = "NETSCAPE2.0";
    static const GifByteType kLoop[] = {1, 0, 0};
    check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), gif, "loop");
    check(EGifPutExtensionBlock(gif, 11, kName), gif, "loop");
    check(EGifPutExtensionBlock(gif, 3, kLoop), gif, "loop");
    check(EGifPutExtensionTrailer(gif), gif, "loop");
}

void putFrame(GifFileType* gif, const Bitmap& frame, int delay)
{
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_BACKGROUND; // each frame replaces the last, see-through where 0
    control.DelayTime = delay;
    control.TransparentColor = 0;
    GifByteType block[4];
    const auto length = static_cast<int>(EGifGCBToExtension(&control, block));
    check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, length, block), gif, "frame timing");
    check(EGifPutImageDesc(gif, 0, 0, frame.width, frame.height, false, nullptr), gif, "frame");
    std::vector<GifPixelType> row(static_cast<std::size_t>(frame.width));
    for (std::int32_t y = 0; y < frame.height; ++y) {
        const auto pixels = frame.row(y);
        row.assign(pixels.begin(), pixels.end());
        check(EGifPutLine(gif, row.data(), frame.width), gif, "frame");
    }
}

} // namespace

Bytes encodeGifAnimation(const std::vector<Bitmap>& frames, const Palette& palette, int delay)
{
    if (frames.empty())
        throw Error("an animation needs at least one frame");
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendToBytes, &error);
    if (!gif)
        throw Error(std::string("GIF encoder: ") + GifErrorString(error));
    // Closing writes the trailer and frees the encoder, on success and on failure alike.
    const auto close = [](GifFileType* g) { int ignored = 0; EGifCloseFile(g, &ignored); };
    std::unique_ptr<GifFileType, decltype(close)> guard(gif, close);

    GifColorType colours[256];
    for (std::size_t i = 0; i < 256; ++i) {
        const PaletteEntry& entry = i == 4 ? kGifShadowColour : palette[i];
        colours[i] = {entry.red, entry.green, entry.blue};
    }
    std::unique_ptr<ColorMapObject, MapDeleter> map(GifMakeMapObject(256, colours));
    EGifSetGifVersion(gif, true);
    check(EGifPutScreenDesc(gif, frames.front().width, frames.front().height, 8, 0, map.get()), gif, "screen");
    putLoopForever(gif);
    for (const Bitmap& frame : frames)
        putFrame(gif, frame, delay);

    guard.reset();
    return out;
}

} // namespace spritel
