#include "core/png_reader.h"

#include "core/error.h"
#include "core/limits.h"

#include <spng.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace spritel {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Deflate turns one byte into at most 1032 (a 258-byte match in two bits), so pixel data that
// would need more than this many times its compressed length cannot be in the file.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

std::uint32_t readBigU32(std::span<const std::uint8_t> in, std::size_t at)
{
    return (static_cast<std::uint32_t>(in[at]) << 24) | (static_cast<std::uint32_t>(in[at + 1]) << 16)
        | (static_cast<std::uint32_t>(in[at + 2]) << 8) | static_cast<std::uint32_t>(in[at + 3]);
}

std::string colourKind(const spng_ihdr& ihdr)
{
    const std::string depth = std::to_string(ihdr.bit_depth);
    switch (ihdr.color_type) {
    case SPNG_COLOR_TYPE_INDEXED:
        return "indexed, " + depth + " bits a pixel";
    case SPNG_COLOR_TYPE_GRAYSCALE:
        return "greyscale, " + depth + " bits a pixel";
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
        return "greyscale with alpha, " + depth + " bits a channel";
    case SPNG_COLOR_TYPE_TRUECOLOR:
        return "RGB, " + depth + " bits a channel";
    default:
        return "RGB with alpha, " + depth + " bits a channel";
    }
}

// One libspng decoder over a file in memory.
class PngDecoder {
public:
    PngDecoder(std::span<const std::uint8_t> file, const std::string& name)
        : name_(name), file_(file), owner_(spng_ctx_new(0), &spng_ctx_free), ctx_(owner_.get())
    {
        if (ctx_ == nullptr)
            throw Error(name_ + ": cannot read PNG: out of memory");
        checkDeclaredSize(file);
        const auto side = static_cast<std::uint32_t>(kMaxPictureSide);
        check(spng_set_image_limits(ctx_, side, side));
        check(spng_set_chunk_limits(ctx_, static_cast<std::size_t>(kMaxPictureMetadataBytes),
                                    static_cast<std::size_t>(kMaxPictureMetadataBytes)));
        check(spng_set_png_buffer(ctx_, file.data(), file.size()));
    }
    PngHeader header()
    {
        check(spng_get_ihdr(ctx_, &ihdr_));
        PngHeader header;
        header.info.width = static_cast<std::int32_t>(ihdr_.width);
        header.info.height = static_cast<std::int32_t>(ihdr_.height);
        header.info.topDown = true;
        header.info.indexed = ihdr_.color_type == SPNG_COLOR_TYPE_INDEXED;
        header.colourKind = colourKind(ihdr_);
        if (header.info.indexed) {
            spng_plte plte{};
            check(spng_get_plte(ctx_, &plte));
            for (std::uint32_t i = 0; i < std::min<std::uint32_t>(plte.n_entries, 256); ++i)
                header.info.palette[i] = {plte.entries[i].blue, plte.entries[i].green, plte.entries[i].red, 0};
        }
        return header;
    }

    Picture decode()
    {
        checkPixelDataLength();
        const PngHeader head = header();
        if (head.info.indexed)
            return decodeIndexed(head.info);
        RgbaImage image(head.info.width, head.info.height);
        check(spng_decode_image(ctx_, image.pixels.data(), decodedSize(SPNG_FMT_RGBA8, image.pixels.size()), SPNG_FMT_RGBA8,
                                SPNG_DECODE_TRNS));
        return image;
    }

private:
    // The declared size, checked with the message every picture kind gives before libspng
    // allocates anything of it (its own limits stay as a second guard).
    void checkDeclaredSize(std::span<const std::uint8_t> file) const
    {
        if (file.size() < 24 || std::memcmp(file.data() + 12, "IHDR", 4) != 0)
            return; // libspng names the fault
        const std::uint32_t width = readBigU32(file, 16);
        const std::uint32_t height = readBigU32(file, 20);
        if (width >= 1 && height >= 1)
            checkPictureSize(width, height, name_);
    }

    // A header that declares far more pixels than the compressed data can hold would have the
    // whole picture allocated before libspng finds the data missing: refuse it first, from the
    // header's bytes like checkDeclaredSize (a damaged header is left to libspng).
    void checkPixelDataLength() const
    {
        if (file_.size() < 26 || std::memcmp(file_.data() + 12, "IHDR", 4) != 0)
            return;
        static constexpr std::uint64_t channels[7] = {1, 0, 3, 1, 2, 0, 4}; // by colour type
        const std::uint32_t width = readBigU32(file_, 16);
        const std::uint32_t height = readBigU32(file_, 20);
        const std::uint64_t bitsPerPixel = channels[std::min<unsigned>(file_[25], 6)] * std::min<unsigned>(file_[24], 16);
        // Sides past the limits were refused already.
        const std::uint64_t storedBytes = (std::uint64_t{width} * height * bitsPerPixel + 7) / 8; // no filter bytes
        std::uint64_t compressed = 0;
        std::uint64_t at = kSignature.size();
        while (at + 8 <= file_.size()) {
            const std::uint64_t length = readBigU32(file_, static_cast<std::size_t>(at));
            if (std::memcmp(file_.data() + at + 4, "IDAT", 4) == 0)
                compressed += std::min<std::uint64_t>(length, file_.size() - (at + 8));
            at += 12 + length;
        }
        if (storedBytes > (compressed + 1) * kMaxDeflateRatio)
            throw Error(name_ + ": cannot read PNG: " + std::to_string(compressed) + " bytes of pixel data cannot hold "
                        + std::to_string(width) + " x " + std::to_string(height) + " pixels (the file is cut short)");
    }

    Bitmap decodeIndexed(const BitmapInfo& info)
    {
        // libspng gives the stored rows: indices packed to the bit depth, each row to whole bytes,
        // the leftmost pixel in the high bits.
        const unsigned bits = ihdr_.bit_depth;
        const std::uint64_t rowBytes = (static_cast<std::uint64_t>(info.width) * bits + 7) / 8;
        Bytes packed(decodedSize(SPNG_FMT_PNG, rowBytes * static_cast<std::uint64_t>(info.height)));
        check(spng_decode_image(ctx_, packed.data(), packed.size(), SPNG_FMT_PNG, 0));

        if (bits == 8) {
            Bitmap bitmap;
            bitmap.width = info.width;
            bitmap.height = info.height;
            bitmap.palette = info.palette;
            bitmap.pixels = std::move(packed);
            return bitmap;
        }
        Bitmap bitmap(info.width, info.height);
        bitmap.palette = info.palette;
        const unsigned mask = (1u << bits) - 1;
        for (std::int32_t y = 0; y < bitmap.height; ++y) {
            const std::uint8_t* src = packed.data() + static_cast<std::uint64_t>(y) * rowBytes;
            for (std::int32_t x = 0; x < bitmap.width; ++x) {
                const auto bit = static_cast<std::uint64_t>(x) * bits;
                bitmap.at(x, y) = static_cast<std::uint8_t>((src[bit / 8] >> (8 - bits - bit % 8)) & mask);
            }
        }
        return bitmap;
    }

    // The size libspng will write in `format`, which must be what the picture's size makes it.
    std::size_t decodedSize(int format, std::uint64_t expected)
    {
        std::size_t size = 0;
        check(spng_decoded_image_size(ctx_, format, &size));
        if (size != expected)
            throw Error(name_ + ": cannot read PNG: " + std::to_string(size) + " bytes of pixels where "
                        + std::to_string(expected) + " were expected");
        return size;
    }

    void check(int result) const
    {
        if (result == SPNG_OK)
            return;
        std::string reason = spng_strerror(result);
        if (result == SPNG_IO_EOF || result == SPNG_EOF)
            reason += " (the file is cut short)";
        throw Error(name_ + ": cannot read PNG: " + reason);
    }

    const std::string& name_;
    std::span<const std::uint8_t> file_;
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> owner_;
    spng_ctx* ctx_;
    spng_ihdr ihdr_{};
};

} // namespace

bool hasPngSignature(std::span<const std::uint8_t> file)
{
    return file.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), file.begin());
}

PngHeader parsePngHeader(std::span<const std::uint8_t> file, const std::string& name)
{
    return PngDecoder(file, name).header();
}

Picture decodePng(std::span<const std::uint8_t> file, const std::string& name)
{
    return PngDecoder(file, name).decode();
}

std::uint64_t pngHeadersEnd(std::span<const std::uint8_t> start)
{
    // Chunks: 4-byte big-endian length, 4-byte type, data, 4-byte CRC.
    std::uint64_t at = kSignature.size();
    while (at + 8 <= start.size()) {
        if (std::memcmp(start.data() + at + 4, "IDAT", 4) == 0)
            return at + 8;
        at += 12 + std::uint64_t{readBigU32(start, static_cast<std::size_t>(at))};
    }
    return at + 8;
}

} // namespace spritel
