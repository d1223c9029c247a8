/*
 * Makes BMP and PNG files from descriptions of their fields, for tests of the picture reader. BMP
 * files are put together byte by byte, while PNG files go through libspng, with packRows() turning
 * a bitmap into the packed rows that indexedPng() hands to encodePng(). Finished PNG files can
 * then be searched for a chunk or given an extra one, and pictureErrorOf() runs the reader on a
 * file and returns its complaint as text.
 */
#include "tests/support/picture_files.h"

#include "core/error.h"
#include "core/picture.h"

#include <spng.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace spritel::test {

namespace {

// PNG numbers have their highest byte first, unlike the little-endian ones appendU32() writes for
// BMP: 13 becomes 00 00 00 0D.
void appendBigU32(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Reads four bytes without a range check, so the caller must know that at + 3 is inside. Widening
// before the shift keeps a top byte of 128 or more out of the sign bit of an int.
std::uint32_t bigU32(const Bytes& in, std::size_t at)
{
    return (static_cast<std::uint32_t>(in[at]) << 24) | (static_cast<std::uint32_t>(in[at + 1]) << 16)
        | (static_cast<std::uint32_t>(in[at + 2]) << 8) | in[at + 3];
}

// The CRC that PNG puts at the end of each chunk, worked out bit by bit without a table.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // applied only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void check(int result, const char* what)
{
    if (result != 0)
        throw std::runtime_error(std::string("encodePng: ") + what + ": " + spng_strerror(result));
}

} // namespace

Bytes buildBmp(const BmpFields& f)
{
    // A 12-byte info header is the old form, with 16-bit sides and 3-byte palette entries. From 52
    // bytes on the header itself has room for the colour masks; below that they follow it and push
    // the palette and pixels back.
    const bool core = f.infoSize == 12;
    const bool masksInHeader = f.infoSize >= 52;
    const std::uint32_t maskBytes = masksInHeader ? 0 : 4 * static_cast<std::uint32_t>(f.masks.size());
    const std::uint32_t paletteBytes = (core ? 3 : 4) * static_cast<std::uint32_t>(f.palette.size());
    // The 14-byte file header, the info header, then any loose masks and the palette. A 40-byte
    // header with 256 colours puts the pixels at 14 + 40 + 1024 = 1078, and one with three masks
    // and no palette at 66.
    const std::uint32_t pixelOffset = 14 + f.infoSize + maskBytes + paletteBytes;

    Bytes header;
    if (core) {
        appendU16(header, static_cast<std::uint16_t>(f.width));
        appendU16(header, static_cast<std::uint16_t>(f.height));
        appendU16(header, 1);
        appendU16(header, f.bitCount);
    } else {
        // Written signed, so a negative height, which marks a top-down picture, keeps its sign.
        appendI32(header, f.width);
        appendI32(header, f.height);
        appendU16(header, 1);
        appendU16(header, f.bitCount);
        appendU32(header, f.compression);
        appendU32(header, static_cast<std::uint32_t>(f.pixels.size()));
        appendU32(header, 2835);
        appendU32(header, 2835);
        appendU32(header, f.colorsUsed);
        appendU32(header, 0);
        if (masksInHeader)
            for (const std::uint32_t mask : f.masks)
                appendU32(header, mask);
    }
    // The header's own size field is written separately, hence the 4 less. A 40-byte header has
    // its 36 bytes already; longer ones are padded with zeroes. infoSize must be at least 4.
    header.resize(f.infoSize - 4, 0);

    Bytes out{'B', 'M'};
    appendU32(out, pixelOffset + static_cast<std::uint32_t>(f.pixels.size()));
    appendU32(out, 0);
    appendU32(out, pixelOffset);
    appendU32(out, f.infoSize);
    appendBytes(out, header);
    if (!masksInHeader)
        for (const std::uint32_t mask : f.masks)
            appendU32(out, mask);
    // BMP stores colours as blue, green, red; the fourth byte exists only outside the 12-byte
    // header form.
    for (const PaletteEntry& e : f.palette) {
        out.insert(out.end(), {e.blue, e.green, e.red});
        if (!core)
            out.push_back(e.reserved);
    }
    appendBytes(out, f.pixels);
    return out;
}

// Packs one index a pixel into `bits` bits, leftmost pixel in the highest bits. bits must be 1, 2,
// 4 or 8 so that no pixel crosses a byte, and each index must fit in them, or it would spill into
// its neighbour on the left.
Bytes packRows(const Bitmap& bitmap, unsigned bits, unsigned rowAlign, bool bottomUp)
{
    // Rounds up to whole bytes, then to rowAlign: 5 pixels of 4 bits need 3 bytes, and take 4 when
    // rows are aligned to 4.
    const std::size_t rowBytes = (static_cast<std::size_t>(bitmap.width) * bits + 7) / 8;
    const std::size_t stride = (rowBytes + rowAlign - 1) / rowAlign * rowAlign;
    Bytes out(stride * static_cast<std::size_t>(bitmap.height), 0);
    for (std::int32_t y = 0; y < bitmap.height; ++y) {
        std::uint8_t* row = out.data() + stride * static_cast<std::size_t>(bottomUp ? bitmap.height - 1 - y : y);
        for (std::int32_t x = 0; x < bitmap.width; ++x) {
            const std::size_t bit = static_cast<std::size_t>(x) * bits;
            // With 4 bits, pixel 0 is shifted by 4 into the high half and pixel 1 by 0 into the
            // low half. The OR relies on the buffer starting as zeroes.
            row[bit / 8] |= static_cast<std::uint8_t>(bitmap.at(x, y) << (8 - bits - bit % 8));
        }
    }
    return out;
}

// count may not exceed the palette's size, as the range is not checked.
std::vector<PaletteEntry> paletteEntries(const Palette& palette, std::size_t count)
{
    return {palette.begin(), palette.begin() + static_cast<std::ptrdiff_t>(count)};
}

Bytes encodePng(const PngFields& f)
{
    // The context is owned from the start because each check() below may throw.
    const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> owner(spng_ctx_new(SPNG_CTX_ENCODER), &spng_ctx_free);
    spng_ctx* ctx = owner.get();
    check(spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1), "to buffer");
    spng_ihdr ihdr{f.width, f.height, f.bitDepth, f.colourType, 0, 0, static_cast<std::uint8_t>(f.interlaced ? 1 : 0)};
    check(spng_set_ihdr(ctx, &ihdr), "IHDR");
    if (!f.palette.empty()) {
        spng_plte plte{};
        plte.n_entries = static_cast<std::uint32_t>(f.palette.size());
        // libspng's table has 256 entries, so the description may not give more colours than that.
        for (std::size_t i = 0; i < f.palette.size(); ++i)
            plte.entries[i] = {f.palette[i].red, f.palette[i].green, f.palette[i].blue, 255};
        check(spng_set_plte(ctx, &plte), "PLTE");
    }
    if (!f.transparency.empty()) {
        // Transparency is written in its palette form only: one alpha byte an entry, from index 0
        // on. Entries past the end of the list count as opaque.
        spng_trns trns{};
        trns.n_type3_entries = static_cast<std::uint32_t>(f.transparency.size());
        std::memcpy(trns.type3_alpha, f.transparency.data(), f.transparency.size());
        check(spng_set_trns(ctx, &trns), "tRNS");
    }
    // SPNG_FMT_RAW: the samples as the file holds them, 16-bit ones big-endian.
    check(spng_encode_image(ctx, f.samples.data(), f.samples.size(), SPNG_FMT_RAW, SPNG_ENCODE_FINALIZE), "image");
    std::size_t size = 0;
    int error = 0;
    // libspng passes ownership of this buffer to the caller, so it is freed here after its bytes
    // are copied into the result. The error is checked before the pointer is used.
    const std::unique_ptr<void, decltype(&std::free)> png(spng_get_png_buffer(ctx, &size, &error), &std::free);
    check(error, "buffer");
    const auto* bytes = static_cast<const std::uint8_t*>(png.get());
    return Bytes(bytes, bytes + size);
}

Bytes indexedPng(const Bitmap& bitmap, std::uint8_t bits, std::size_t paletteSize, bool interlaced)
{
    PngFields f;
    f.width = static_cast<std::uint32_t>(bitmap.width);
    f.height = static_cast<std::uint32_t>(bitmap.height);
    f.bitDepth = bits;
    f.colourType = 3;
    f.interlaced = interlaced;
    f.palette = paletteEntries(bitmap.palette, paletteSize);
    // PNG rows go from the top down and are padded only to a whole byte, hence alignment 1 and no
    // flipping.
    f.samples = packRows(bitmap, bits, 1, false);
    return encodePng(f);
}

Bytes withChunkAfterHeader(const Bytes& png, const std::string& type, const Bytes& data)
{
    // The header chunk's length stands at byte 8. Length, type and CRC add 12 bytes to its 13
    // bytes of data, so the new chunk goes in at 8 + 12 + 13 = 33.
    const std::size_t at = 8 + 12 + bigU32(png, 8); // signature, IHDR
    Bytes chunk;
    appendBigU32(chunk, static_cast<std::uint32_t>(data.size()));
    chunk.insert(chunk.end(), type.begin(), type.end());
    appendBytes(chunk, data);
    // The CRC covers the type and the data but not the length, so the first 4 bytes are left out.
    appendBigU32(chunk, crc32(chunk.data() + 4, chunk.size() - 4));
    Bytes out(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(at));
    appendBytes(out, chunk);
    out.insert(out.end(), png.begin() + static_cast<std::ptrdiff_t>(at), png.end());
    return out;
}

std::size_t pngChunkOffset(const Bytes& png, const std::string& type)
{
    // Steps over length, type, data and CRC, 12 bytes more than the length says. The condition
    // keeps both the length and the type inside the file before they are read. The offset returned
    // is that of the length field, and type must have four characters.
    for (std::size_t at = 8; at + 8 <= png.size(); at += 12 + bigU32(png, at))
        if (std::memcmp(png.data() + at + 4, type.data(), 4) == 0)
            return at;
    throw std::runtime_error("pngChunkOffset: no " + type + " chunk");
}

// Gives a fixed text when the file is read, so a test can compare strings in either case. Only
// Error is caught; another exception goes on to the test.
std::string pictureErrorOf(const Bytes& file, const std::string& name)
{
    try {
        parsePicture(file, name);
    } catch (const Error& e) {
        return e.what();
    }
    return "(read without error)";
}

} // namespace spritel::test
