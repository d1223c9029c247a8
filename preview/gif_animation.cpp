/*
 * Encodes palette-index pictures as a looping GIF through giflib, passing the bytes to a sink as
 * they come. The constructor writes the header, colour map and loop block, addFrame writes one
 * frame, and finish writes the trailer and frees the encoder. giflib is C code, so an exception
 * from the sink is stored in State, reported to giflib as a failed write, and thrown again once
 * giflib has returned. A null `gif` in State means that the file has been closed.
 */
#include "preview/gif_animation.h"

#include "core/error.h"

#include <gif_lib.h>

#include <exception>
#include <string>

namespace spritel {

struct GifAnimationEncoder::State {
    std::int32_t width = 0;
    std::int32_t height = 0;
    int delay = 0;
    ByteSink sink;
    std::exception_ptr sinkFailure; // kept while giflib unwinds, thrown once it has returned
    GifFileType* gif = nullptr;
    std::size_t frames = 0;

    // giflib's output function: C code between here and the caller, so nothing is thrown across it.
    static int write(GifFileType* gif, const GifByteType* data, int length)
    {
        // UserData is the State pointer given to EGifOpen; State lives on the heap, so the address
        // holds for as long as the encoder does.
        auto* state = static_cast<State*>(gif->UserData);
        // After one failure the sink gets nothing more, since later bytes would leave a hole in
        // the file.
        if (state->sinkFailure)
            return 0;
        try {
            state->sink({data, static_cast<std::size_t>(length)});
            return length;
        } catch (...) {
            state->sinkFailure = std::current_exception();
            return 0;
        }
    }

    void check(int result, const char* step)
    {
        // The sink's own exception goes first: giflib would only report that a write failed. `gif`
        // must still be open, as its error code is read below.
        if (sinkFailure)
            std::rethrow_exception(sinkFailure);
        if (result != GIF_OK)
            throw Error(std::string("GIF encoder: ") + step + ": " + GifErrorString(gif->Error));
    }

    // Writes the trailer and frees the encoder; GIF_OK or giflib's error code.
    int close()
    {
        // Closing frees the GifFileType, so the error comes back through this variable and not
        // through gif->Error.
        int error = 0;
        const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
        gif = nullptr;
        return closed ? GIF_OK : error;
    }
};

namespace {

struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

std::string sizeText(std::int32_t width, std::int32_t height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

} // namespace

void checkGifSize(std::int64_t width, std::int64_t height, const std::string& what)
{
    if (width < 1 || height < 1 || width > kMaxGifSide || height > kMaxGifSide)
        throw Error(what + " " + std::to_string(width) + " x " + std::to_string(height)
                    + " cannot be a GIF: a GIF's sides are 1 to " + std::to_string(kMaxGifSide) + " pixels");
}

GifAnimationEncoder::GifAnimationEncoder(std::int32_t width, std::int32_t height, const Palette& palette, int delay,
                                         ByteSink sink)
    : state_(std::make_unique<State>())
{
    // Checked before anything is opened, as the format stores sides in 16 bits: 65535 passes,
    // 65536 is refused.
    checkGifSize(width, height, "animation");
    state_->width = width;
    state_->height = height;
    state_->delay = delay;
    state_->sink = std::move(sink);
    int error = 0;
    state_->gif = EGifOpen(state_.get(), State::write, &error);
    if (!state_->gif)
        throw Error(std::string("GIF encoder: ") + GifErrorString(error));

    GifColorType colours[256];
    for (std::size_t i = 0; i < 256; ++i) {
        const PaletteEntry& entry = i == 4 ? kGifShadowColour : palette[i];
        colours[i] = {entry.red, entry.green, entry.blue};
    }
    std::unique_ptr<ColorMapObject, MapDeleter> map(GifMakeMapObject(256, colours));
    // Selects GIF89a, which the loop and frame timing extensions belong to. It has to be set
    // before the screen description, which writes the file's signature.
    EGifSetGifVersion(state_->gif, true);
    GifFileType* gif = state_->gif;
    state_->check(EGifPutScreenDesc(gif, width, height, 8, 0, map.get()), "screen");
    // The NETSCAPE2.0 application block: loop for ever.
    static const GifByteType kName[] = "NETSCAPE2.0";
    // Sub-block number 1, then the repeat count as two bytes, low byte first; a count of 0 means
    // without end.
    static const GifByteType kLoop[] = {1, 0, 0};
    state_->check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "loop");
    state_->check(EGifPutExtensionBlock(gif, 11, kName), "loop");
    state_->check(EGifPutExtensionBlock(gif, 3, kLoop), "loop");
    state_->check(EGifPutExtensionTrailer(gif), "loop");
}

GifAnimationEncoder::~GifAnimationEncoder()
{
    if (state_ && state_->gif) {
        // Closing still tries to write the trailer. With a failure already stored, write() turns
        // it away, so the sink is not called from the destructor and the encoder is still freed.
        state_->sinkFailure = std::make_exception_ptr(Error("abandoned")); // an unfinished file is not written on
        state_->close();
    }
}

void GifAnimationEncoder::addFrame(const Bitmap& frame)
{
    State& s = *state_;
    if (!s.gif)
        throw Error("GIF encoder: frame after the end");
    if (frame.width != s.width || frame.height != s.height)
        throw Error("GIF encoder: a frame of " + sizeText(frame.width, frame.height) + " pixels in an animation of "
                    + sizeText(s.width, s.height));
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_BACKGROUND; // each frame replaces the last, see-through where 0
    control.DelayTime = s.delay;
    control.TransparentColor = 0;
    GifByteType block[4];
    const auto length = static_cast<int>(EGifGCBToExtension(&control, block));
    // The control block has to stand directly before the image it applies to, so it is written
    // again for each frame.
    s.check(EGifPutExtension(s.gif, GRAPHICS_EXT_FUNC_CODE, length, block), "frame timing");
    s.check(EGifPutImageDesc(s.gif, 0, 0, frame.width, frame.height, false, nullptr), "frame");
    // giflib takes a pointer to writable pixels, so each row is copied out of the const bitmap;
    // the buffer is reused from row to row.
    std::vector<GifPixelType> row(static_cast<std::size_t>(frame.width));
    for (std::int32_t y = 0; y < frame.height; ++y) {
        const auto pixels = frame.row(y);
        row.assign(pixels.begin(), pixels.end());
        s.check(EGifPutLine(s.gif, row.data(), frame.width), "frame");
    }
    ++s.frames;
}

void GifAnimationEncoder::finish()
{
    State& s = *state_;
    if (s.frames == 0)
        throw Error("an animation needs at least one frame");
    // Already closed, so a second call after a successful finish does nothing.
    if (!s.gif)
        return;
    const int error = s.close();
    if (s.sinkFailure)
        std::rethrow_exception(s.sinkFailure);
    if (error != GIF_OK)
        throw Error(std::string("GIF encoder: end of file: ") + GifErrorString(error));
}

Bytes encodeGifAnimation(const std::vector<Bitmap>& frames, const Palette& palette, int delay)
{
    // Tested before front() is used below, which needs at least one frame.
    if (frames.empty())
        throw Error("an animation needs at least one frame");
    // Declared before the encoder, whose sink refers to it, so that it outlives the encoder.
    Bytes out;
    GifAnimationEncoder encoder(frames.front().width, frames.front().height, palette, delay,
                                [&](std::span<const std::uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); });
    for (const Bitmap& frame : frames)
        encoder.addFrame(frame);
    encoder.finish();
    return out;
}

} // namespace spritel
