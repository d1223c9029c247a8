/*
 * Decodes the pixel array of a BMP whose header has already been parsed and checked. decodeBmp
 * picks the path by bit depth: up to 8 bits goes to decodeIndexedBmp, which passes run-length
 * streams on to decodeBmpRle, and deeper pixels go to decodeTrueColour. Uncompressed data on
 * either path is reached through StoredRows, which checks once that the whole array lies in the
 * file and then hands out raw row pointers. The decoders rely on that check and do no bounds tests
 * of their own.
 */
#include "core/bmp_reader.h"

#include "core/bmp_rle.h"
#include "core/error.h"

#include <algorithm>
#include <bit>

namespace spritel {

namespace {

// The stored rows of a plain pixel array, bottom-up or top-down as the header says.
class StoredRows {
public:
    StoredRows(std::span<const std::uint8_t> file, const BmpHeader& header, const std::string& name)
        : file_(file), header_(header), stride_(header.stride())
    {
        // The offset is compared first, so the subtraction after it cannot go below zero.
        const auto rows = static_cast<std::uint64_t>(header.info.height);
        // stride < 2^28 and rows < 2^25: the product cannot overflow 64 bits.
        if (header.pixelOffset > file.size() || stride_ * rows > file.size() - header.pixelOffset)
            throw Error(name + ": pixel array is cut short (" + std::to_string(header.info.width) + " x "
                        + std::to_string(header.info.height) + " at " + std::to_string(header.bitCount)
                        + " bits per pixel needs " + std::to_string(stride_ * rows) + " bytes from offset "
                        + std::to_string(header.pixelOffset) + ")");
    }

    // The stored bytes of picture row y (from the top).
    const std::uint8_t* row(std::int32_t y) const
    {
        const auto rows = static_cast<std::uint64_t>(header_.info.height);
        const auto fromTop = static_cast<std::uint64_t>(y);
        // In a bottom-up file of 10 rows, picture row 0 is stored row 9.
        const std::uint64_t stored = header_.info.topDown ? fromTop : rows - 1 - fromTop;
        return file_.data() + header_.pixelOffset + stored * stride_;
    }

private:
    std::span<const std::uint8_t> file_;
    // Held by reference: the header must outlive this object.
    const BmpHeader& header_;
    std::uint64_t stride_;
};

} // namespace

void decodeIndexedBmp(std::span<const std::uint8_t> file, const BmpHeader& header, const std::string& name,
                      Bitmap& bitmap)
{
    // Indexed headers are plain or run-length coded, so anything not plain is RLE here.
    // decodeBmpRle sets size and pixels but not the palette, which is added afterwards.
    if (header.coding != BmpCoding::plain) {
        decodeBmpRle(file, header, name, bitmap);
        bitmap.palette = header.info.palette;
        return;
    }
    bitmap.width = header.info.width;
    bitmap.height = header.info.height;
    bitmap.palette = header.info.palette;
    // Plain rows write every pixel: storage kept from an earlier picture is not cleared first.
    const auto pixels = static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height);
    // Built before the resize, so a short file that declares a huge picture fails without taking
    // memory for it.
    const StoredRows rows(file, header, name);
    bitmap.pixels.resize(pixels);
    const unsigned bits = header.bitCount;
    const unsigned mask = (1u << bits) - 1;
    for (std::int32_t y = 0; y < bitmap.height; ++y) {
        const std::uint8_t* src = rows.row(y);
        std::uint8_t* dst = bitmap.pixels.data() + static_cast<std::ptrdiff_t>(y) * bitmap.width;
        if (bits == 8) {
            std::copy(src, src + bitmap.width, dst);
            continue;
        }
        // Packed pixels, the leftmost in the high bits of each byte.
        for (std::int32_t x = 0; x < bitmap.width; ++x) {
            // At 4 bits, x = 3 starts at bit 12: byte 1, shift 8 - 4 - 4 = 0, the low half. At 1
            // bit, x = 10 is in byte 1 with shift 5.
            const auto bit = static_cast<std::uint64_t>(x) * bits;
            const unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
            dst[x] = static_cast<std::uint8_t>((src[bit / 8] >> shift) & mask);
        }
    }
}

namespace {

// One channel picked out of a pixel by its mask and scaled to 8 bits.
class Channel {
public:
    // The mask must be zero or one unbroken run of bits, as readMasks ensures; the shifted mask is
    // then the channel's largest value. A zero mask makes the channel read 0.
    explicit Channel(std::uint32_t mask)
        : shift_(mask == 0 ? 0 : static_cast<unsigned>(std::countr_zero(mask))), max_(mask == 0 ? 0 : mask >> shift_),
          mask_(mask)
    {
    }

    bool present() const { return mask_ != 0; }

    std::uint8_t operator()(std::uint32_t pixel) const
    {
        if (max_ == 0)
            return 0;
        const std::uint64_t value = (pixel & mask_) >> shift_;
        if (max_ == 255)
            return static_cast<std::uint8_t>(value);
        // Adding half the divisor rounds to nearest: a 5-bit 16 gives (4080 + 15) / 31 = 132, and
        // the maximum 31 gives 255. The 64-bit value leaves room for the product even with a
        // 32-bit wide mask.
        return static_cast<std::uint8_t>((value * 255 + max_ / 2) / max_);
    }

private:
    // Declared before max_, whose initialiser uses it; members are initialised in declaration
    // order.
    unsigned shift_;
    std::uint64_t max_;
    std::uint32_t mask_;
};

RgbaImage decodeTrueColour(std::span<const std::uint8_t> file, const BmpHeader& header, const std::string& name)
{
    const StoredRows rows(file, header, name);
    RgbaImage image(header.info.width, header.info.height);
    if (header.coding == BmpCoding::plain) { // 24 bits: blue, green, red
        for (std::int32_t y = 0; y < image.height; ++y) {
            const std::uint8_t* src = rows.row(y);
            for (std::int32_t x = 0; x < image.width; ++x, src += 3) {
                const auto out = image.at(x, y);
                out[0] = src[2];
                out[1] = src[1];
                out[2] = src[0];
                out[3] = 255;
            }
        }
        return image;
    }

    const Channel red(header.masks[0]);
    const Channel green(header.masks[1]);
    const Channel blue(header.masks[2]);
    const Channel alpha(header.masks[3]);
    const bool wide = header.bitCount == 32;
    // Whether alpha really was stored is known only after the last pixel, hence the second pass
    // below.
    bool anyAlpha = false;
    for (std::int32_t y = 0; y < image.height; ++y) {
        const std::uint8_t* src = rows.row(y);
        for (std::int32_t x = 0; x < image.width; ++x) {
            // Reads a little-endian pixel of 4 or 2 bytes. The pointer restarts from rows.row(y)
            // on each row, which skips any padding.
            const std::uint32_t pixel = wide ? readU32({src, 4}, 0) : readU16({src, 2}, 0);
            src += wide ? 4 : 2;
            const auto out = image.at(x, y);
            out[0] = red(pixel);
            out[1] = green(pixel);
            out[2] = blue(pixel);
            out[3] = alpha(pixel);
            // Tests alpha after scaling to 8 bits, the value the picture will hold.
            anyAlpha = anyAlpha || out[3] != 0;
        }
    }
    // Without an alpha mask, every alpha byte was written as 0 above, so both cases need the same
    // fill with 255.
    if (!alpha.present() || !anyAlpha)
        for (std::size_t i = 3; i < image.pixels.size(); i += 4)
            image.pixels[i] = 255;
    return image;
}

} // namespace

// Expects the header that parseBmpHeader made from this same file, since offsets, masks and bit
// count are used as given.
Picture decodeBmp(std::span<const std::uint8_t> file, const BmpHeader& header, const std::string& name)
{
    if (header.info.indexed) {
        Bitmap bitmap;
        decodeIndexedBmp(file, header, name, bitmap);
        return bitmap;
    }
    return decodeTrueColour(file, header, name);
}

} // namespace spritel
