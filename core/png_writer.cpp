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

} // namespace spritel
