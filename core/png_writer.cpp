#include "core/png_writer.h"

#include "core/error.h"

#include <spng.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace spritel {

namespace {

struct ContextDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

void check(int result, const char* step)
{
    if (result != 0)
        throw Error(std::string("PNG encoder: ") + step + ": " + spng_strerror(result));
}

// Runs the encoder into memory; `prepare` sets the header and chunks.
template <typename Prepare>
Bytes encode(std::int32_t width, std::int32_t height, std::uint8_t colourType, std::span<const std::uint8_t> pixels,
             Prepare prepare)
{
    Context ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx)
        throw Error("PNG encoder: out of memory");
    check(spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1), "set up");
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(width);
    ihdr.height = static_cast<std::uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = colourType;
    check(spng_set_ihdr(ctx.get(), &ihdr), "header");
    prepare(ctx.get());
    check(spng_encode_image(ctx.get(), pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE), "image");

    std::size_t size = 0;
    int error = 0;
    std::unique_ptr<void, decltype(&std::free)> buffer(spng_get_png_buffer(ctx.get(), &size, &error), &std::free);
    check(error, "output");
    const auto* bytes = static_cast<const std::uint8_t*>(buffer.get());
    return Bytes(bytes, bytes + size);
}

} // namespace

Bytes encodePng(const Bitmap& bitmap)
{
    return encode(bitmap.width, bitmap.height, SPNG_COLOR_TYPE_INDEXED, bitmap.pixels, [&](spng_ctx* ctx) {
        spng_plte plte{};
        plte.n_entries = 256;
        for (std::size_t i = 0; i < 256; ++i)
            plte.entries[i] = {bitmap.palette[i].red, bitmap.palette[i].green, bitmap.palette[i].blue, 0};
        check(spng_set_plte(ctx, &plte), "palette");
    });
}

Bytes encodePng(const RgbaImage& image)
{
    return encode(image.width, image.height, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, image.pixels, [](spng_ctx*) {});
}

struct PngRowEncoder::State {
    Context ctx;
    ByteSink sink;
    std::exception_ptr sinkFailure; // kept while libspng unwinds, thrown once it has returned
    std::size_t rowBytes = 0;
    std::uint32_t rowsLeft = 0;

    // libspng's output function: C code between here and the caller, so nothing is thrown across it.
    static int write(spng_ctx*, void* user, void* data, std::size_t length)
    {
        auto* state = static_cast<State*>(user);
        try {
            state->sink({static_cast<const std::uint8_t*>(data), length});
            return 0;
        } catch (...) {
            state->sinkFailure = std::current_exception();
            return SPNG_IO_ERROR;
        }
    }

    void check(int result, const char* step) const
    {
        if (sinkFailure)
            std::rethrow_exception(sinkFailure);
        spritel::check(result, step);
    }
};

PngRowEncoder::PngRowEncoder(std::int32_t width, std::int32_t height, ByteSink sink) : state_(std::make_unique<State>())
{
    State& s = *state_;
    s.ctx.reset(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!s.ctx)
        throw Error("PNG encoder: out of memory");
    s.sink = std::move(sink);
    s.rowBytes = static_cast<std::size_t>(width) * 4;
    s.rowsLeft = static_cast<std::uint32_t>(height);
    s.check(spng_set_png_stream(s.ctx.get(), State::write, &s), "set up");
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(width);
    ihdr.height = static_cast<std::uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    s.check(spng_set_ihdr(s.ctx.get(), &ihdr), "header");
    // Row by row pictures are the large ones (a contact sheet of a thousand frames holds 800 MB
    // of pixels): no row filter and zlib's fastest level take a fifth of the time of trying every
    // filter at the default level, and give a smaller file for such flat drawings.
    s.check(spng_set_option(s.ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE), "set up");
    s.check(spng_set_option(s.ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 1), "set up");
    s.check(spng_encode_image(s.ctx.get(), nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE),
            "image");
}

PngRowEncoder::~PngRowEncoder() = default;

void PngRowEncoder::addRow(std::span<const std::uint8_t> rgba)
{
    State& s = *state_;
    if (s.rowsLeft == 0)
        throw Error("PNG encoder: a row past the last");
    if (rgba.size() != s.rowBytes)
        throw Error("PNG encoder: a row of " + std::to_string(rgba.size()) + " bytes, not " + std::to_string(s.rowBytes));
    const int result = spng_encode_row(s.ctx.get(), rgba.data(), rgba.size());
    --s.rowsLeft;
    // The last row ends the image: libspng then writes the file's end and says so.
    s.check(s.rowsLeft == 0 && result == SPNG_EOI ? 0 : result, "row");
}

} // namespace spritel
