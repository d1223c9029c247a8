/*
 * Builds one picture from an Aseprite frame's cels, painting them back to front onto a canvas of
 * the sprite's size. composeFrame sorts the cels and hands each to a FrameComposer, which clips it
 * to the canvas, has its pixels unpacked by celPixels and puts them down one at a time. Indexed
 * sprites give a palette bitmap where a later pixel replaces an earlier one; the other colour
 * modes give an RGBA image with alpha blending. Layers with a shadow or border role never reach
 * the picture: they set mask entries or a flag in the returned frame.
 */
#include "core/aseprite_compose.h"

#include "core/error.h"

#include <zlib.h>

#include <algorithm>
#include <numeric>
#include <array>
#include <limits>

namespace spritel {

namespace {

// a * b / 255, rounded to the nearest.
constexpr std::uint32_t mul255(std::uint32_t a, std::uint32_t b)
{
    // Exact for factors from 0 to 255 without a division: 128 * 128 gives t = 16512, then (16512 +
    // 64) >> 8 = 64, where 16384 / 255 is 64.25.
    const std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

std::uint32_t bytesPerPixel(AsepriteColour colour)
{
    // Greyscale stores a value and an alpha byte per pixel, which put() spreads over four
    // channels.
    return colour == AsepriteColour::Indexed ? 1 : colour == AsepriteColour::Greyscale ? 2 : 4;
}

// The stored pixels of a cel: its raw bytes, or its zlib stream inflated to exactly
// width x height pixels into `buffer`.
std::span<const std::uint8_t> celPixels(const AsepriteSprite& sprite, const AsepriteCelImage& image,
                                        const std::string& layerName, Bytes& buffer)
{
    const std::size_t size = std::size_t{bytesPerPixel(sprite.colour)} * static_cast<std::size_t>(image.width)
                             * static_cast<std::size_t>(image.height);
    if (!image.compressed)
        return image.data;
    const auto fail = [&](const std::string& what) {
        return Error(sprite.name + ": frame " + std::to_string(image.frame + 1) + ", byte "
                     + std::to_string(image.offset) + ": cel of layer '" + layerName + "' " + what);
    };
    // The returned span may point into this buffer, so it holds only until the next call with the
    // same buffer.
    buffer.resize(size);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        throw fail("cannot be inflated: out of memory");
    std::array<std::uint8_t, 1> extra{};
    stream.next_in = const_cast<std::uint8_t*>(image.data.data()); // zlib's API is not const; it only reads
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(image.data.size(), std::numeric_limits<uInt>::max()));
    stream.next_out = buffer.data();
    stream.avail_out = static_cast<uInt>(size); // at most kMaxPicturePixels bytes
    int result = inflate(&stream, Z_FINISH);
    bool tooLong = false;
    // A full buffer alone does not tell a correct stream from a long one, since inflate may still
    // have the end marker and checksum to read. One spare byte settles it: a correct stream ends
    // without touching it, a longer one fills it.
    if (result == Z_BUF_ERROR && stream.avail_out == 0) {
        // The pixels are full: a stream with more to give is too long.
        stream.next_out = extra.data();
        stream.avail_out = 1;
        result = inflate(&stream, Z_FINISH);
        tooLong = stream.avail_out == 0;
    }
    // The results are copied out and the stream released before the checks below, so none of their
    // throws leaks zlib's state.
    const std::string message = stream.msg != nullptr ? stream.msg : "";
    const std::size_t produced = stream.total_out;
    inflateEnd(&stream);
    if (result == Z_STREAM_END && !tooLong && produced == size)
        return buffer;
    const std::string pixels = std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels ("
                               + std::to_string(size) + " bytes)";
    if (tooLong)
        throw fail("inflates to more than the " + pixels + " it holds");
    if (result == Z_STREAM_END)
        throw fail("inflates to " + std::to_string(produced) + " bytes, not the " + pixels + " it holds");
    if (result == Z_DATA_ERROR || result == Z_NEED_DICT)
        throw fail("does not inflate: " + (message.empty() ? std::string("damaged zlib stream") : message));
    // Typically input that ran out. This is also reached when all pixels came out but the stream's
    // end is missing, because the second inflate call then makes no progress.
    throw fail("is cut short: its zlib stream ends after " + std::to_string(produced) + " of the " + pixels);
}

struct Clip {
    std::int32_t x0, y0, x1, y1; // canvas coordinates, x1 and y1 past the end
};

class FrameComposer {
public:
    FrameComposer(const AsepriteSprite& sprite, AsepriteFrame& out) : sprite_(sprite), out_(out)
    {
        // Exactly one of the two pointers is set, and put() tells the modes apart by bitmap_ being
        // null. They point into out.picture, so the frame must stay in place and keep that picture
        // while the composer draws.
        if (sprite.colour == AsepriteColour::Indexed) {
            bitmap_ = &out.picture.emplace<Bitmap>(sprite.width, sprite.height, sprite.transparentIndex);
        } else {
            rgba_ = &out.picture.emplace<RgbaImage>(sprite.width, sprite.height);
        }
        // put() writes to the mask unchecked for a shadow-role layer, so hasShadowLayer must be
        // set whenever such a layer has cels.
        if (sprite.hasShadowLayer)
            out.shadowMask.assign(static_cast<std::size_t>(sprite.width) * static_cast<std::size_t>(sprite.height), 0);
    }

    void draw(const AsepriteCel& cel)
    {
        const AsepriteLayer& layer = sprite_.layers[cel.layer];
        // One visible border pixel is enough to set the flag, so later border cels are not even
        // inflated.
        if (layer.opacity == 0 || (layer.role == LayerRole::Border && out_.border))
            return;
        const AsepriteCelImage& image = sprite_.images[cel.image];
        // A cel 10 wide at x = -3 on a canvas 32 wide gets x0 = 0 and x1 = 7, and each row is then
        // read from its fourth pixel. A cel wholly outside is dropped before its data is inflated.
        const Clip clip{std::max<std::int32_t>(cel.x, 0), std::max<std::int32_t>(cel.y, 0),
                        std::min<std::int32_t>(cel.x + image.width, sprite_.width),
                        std::min<std::int32_t>(cel.y + image.height, sprite_.height)};
        if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1)
            return;
        const auto pixels = celPixels(sprite_, image, layer.name, buffer_);
        const std::uint32_t opacity = mul255(cel.opacity, layer.opacity);
        const std::size_t bpp = bytesPerPixel(sprite_.colour);
        for (std::int32_t y = clip.y0; y < clip.y1; ++y) {
            const std::uint8_t* row = pixels.data()
                                      + (static_cast<std::size_t>(y - cel.y) * static_cast<std::size_t>(image.width)
                                         + static_cast<std::size_t>(clip.x0 - cel.x))
                                            * bpp;
            for (std::int32_t x = clip.x0; x < clip.x1; ++x, row += bpp)
                put(layer, opacity, x, y, row);
        }
    }

private:
    void put(const AsepriteLayer& layer, std::uint32_t opacity, std::int32_t x, std::int32_t y, const std::uint8_t* p)
    {
        std::array<std::uint32_t, 4> rgba{};
        bool shows;
        if (bitmap_ != nullptr) {
            // On a background layer the transparent index counts as an ordinary colour.
            shows = layer.background || p[0] != sprite_.transparentIndex;
        } else {
            rgba = sprite_.colour == AsepriteColour::Rgba ? std::array<std::uint32_t, 4>{p[0], p[1], p[2], p[3]}
                                                          : std::array<std::uint32_t, 4>{p[0], p[0], p[0], p[1]};
            // Opacity goes into the alpha before the visibility test, so a pixel that fades to 0
            // marks neither shadow nor border.
            rgba[3] = mul255(rgba[3], opacity);
            shows = rgba[3] != 0;
        }
        if (!shows)
            return;
        const std::size_t at =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(sprite_.width) + static_cast<std::size_t>(x);
        switch (layer.role) {
        case LayerRole::Shadow: out_.shadowMask[at] = 1; return;
        case LayerRole::Border: out_.border = true; return;
        case LayerRole::None: break;
        }
        if (bitmap_ != nullptr) {
            bitmap_->pixels[at] = p[0];
            return;
        }
        blendNormal(rgba_->pixels.data() + at * 4, rgba);
    }

    // Source over destination, neither premultiplied.
    static void blendNormal(std::uint8_t* dst, const std::array<std::uint32_t, 4>& src)
    {
        const std::uint32_t sa = src[3];
        const std::uint32_t da = dst[3];
        // Over an empty destination the source is copied whole, so colour bytes left under zero
        // alpha do not tint it.
        if (sa == 255 || da == 0) {
            for (int c = 0; c < 4; ++c)
                dst[c] = static_cast<std::uint8_t>(src[c]);
            return;
        }
        const std::uint32_t below = mul255(da, 255 - sa); // what shows through of the destination
        // Stays within 1 to 255: put() drops sources of alpha 0, and below is at most 255 - sa.
        // For 200 at alpha 128 over an opaque 100, below is 127, alpha 255 and the result 150.
        const std::uint32_t alpha = sa + below;
        for (int c = 0; c < 3; ++c)
            dst[c] = static_cast<std::uint8_t>((src[c] * sa + dst[c] * below + alpha / 2) / alpha);
        dst[3] = static_cast<std::uint8_t>(alpha);
    }

    const AsepriteSprite& sprite_;
    AsepriteFrame& out_;
    Bitmap* bitmap_ = nullptr;
    RgbaImage* rgba_ = nullptr;
    Bytes buffer_;
};

} // namespace

AsepriteFrame composeFrame(const AsepriteSprite& sprite, std::size_t frame)
{
    if (frame >= sprite.frameCount())
        throw Error(sprite.name + ": no frame " + std::to_string(frame + 1) + "; the sprite has "
                    + std::to_string(sprite.frameCount()));
    // Back to front: the layer's number moved by the cel's z-index, ties to the lower z-index,
    // then to the cel stored first. (std::sort with that last tie-break: stable_sort's temporary
    // buffer trips the address sanitizer's new/free check with this library.)
    const std::vector<AsepriteCel>& stored = sprite.frames[frame];
    std::vector<std::size_t> order(stored.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
        const AsepriteCel& a = stored[i];
        const AsepriteCel& b = stored[j];
        // Widened to 64 bits so that a negative z-index cannot wrap. A cel on layer 2 with z-index
        // -1 ties with one on layer 1 with z-index 0 and, having the lower z-index, is drawn
        // first, beneath it.
        const std::int64_t orderA = std::int64_t{a.layer} + a.zIndex;
        const std::int64_t orderB = std::int64_t{b.layer} + b.zIndex;
        if (orderA != orderB)
            return orderA < orderB;
        return a.zIndex != b.zIndex ? a.zIndex < b.zIndex : i < j;
    });
    std::vector<AsepriteCel> cels;
    cels.reserve(order.size());
    for (const std::size_t i : order)
        cels.push_back(stored[i]);
    AsepriteFrame out;
    FrameComposer composer(sprite, out);
    // Must follow the composer's construction, which creates the Bitmap; RGBA pictures carry no
    // palette.
    if (auto* bitmap = std::get_if<Bitmap>(&out.picture))
        bitmap->palette = sprite.palette(frame);
    for (const AsepriteCel& cel : cels)
        composer.draw(cel);
    return out;
}

} // namespace spritel
