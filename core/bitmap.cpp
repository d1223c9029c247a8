/*
 * Allocates 8-bit indexed pictures and serialises them as BMP files. writeBitmap hands the bytes
 * built by encodeBitmap to writeFileAtomically, so the whole file is in memory before the write
 * starts. encodeBitmap appends headers, palette and rows in file order and sizes them with
 * bmpStride; it reads height rows of width bytes, so the pixel storage must match those two
 * fields.
 */
#include "core/bitmap.h"

#include "core/output_file.h"

namespace spritel {

Bitmap::Bitmap(std::int32_t w, std::int32_t h, std::uint8_t fill)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill)
{
}

std::uint32_t bmpStride(std::uint32_t width)
{
    // Clearing the low two bits rounds down, so a remainder needs one more group of 4: width 5
    // gives 4 + 4 = 8, while 8 stays 8.
    return width % 4 == 0 ? width : (width & ~3u) + 4;
}

Bytes encodeBitmap(const Bitmap& bitmap)
{
    const std::uint32_t stride = bmpStride(static_cast<std::uint32_t>(bitmap.width));
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(bitmap.height);
    // File header, info header and 256 palette entries of 4 bytes: the pixels start at byte 1078.
    const std::uint32_t pixelOffset = 14 + 40 + 1024;

    Bytes out;
    out.reserve(pixelOffset + imageSize);
    out.push_back('B');
    out.push_back('M');
    appendU32(out, pixelOffset + imageSize); // file size
    appendU32(out, 0);                       // reserved
    appendU32(out, pixelOffset);
    appendU32(out, 40);                      // info header size
    appendI32(out, bitmap.width);
    appendI32(out, bitmap.height);           // positive: bottom-up rows
    appendU16(out, 1);                       // planes
    appendU16(out, 8);                       // bits per pixel
    appendU32(out, 0);                       // no compression
    appendU32(out, imageSize);
    appendU32(out, 2835);                    // 72 dpi
    appendU32(out, 2835);
    appendU32(out, 256);                     // colours used
    appendU32(out, 0);                       // important colours
    for (const auto& e : bitmap.palette) {
        out.push_back(e.blue);
        out.push_back(e.green);
        out.push_back(e.red);
        out.push_back(e.reserved);
    }
    for (std::int32_t y = bitmap.height - 1; y >= 0; --y) {
        const auto row = bitmap.row(y);
        out.insert(out.end(), row.begin(), row.end());
        out.insert(out.end(), stride - static_cast<std::uint32_t>(bitmap.width), 0);
    }
    return out;
}

void writeBitmap(const std::filesystem::path& path, const Bitmap& bitmap)
{
    writeFileAtomically(path, encodeBitmap(bitmap));
}

} // namespace spritel
