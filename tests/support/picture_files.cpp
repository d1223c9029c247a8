#include "tests/support/picture_files.h"

namespace spritel::test {

Bytes buildBmp(const BmpFields& f)
{
    const bool core = f.infoSize == 12;
    const bool masksInHeader = f.infoSize >= 52;
    const std::uint32_t maskBytes = masksInHeader ? 0 : 4 * static_cast<std::uint32_t>(f.masks.size());
    const std::uint32_t paletteBytes = (core ? 3 : 4) * static_cast<std::uint32_t>(f.palette.size());
    const std::uint32_t pixelOffset = 14 + f.infoSize + maskBytes + paletteBytes;

    Bytes header;
    if (core) {
        appendU16(header, static_cast<std::uint16_t>(f.width));
        appendU16(header, static_cast<std::uint16_t>(f.height));
        appendU16(header, 1);
        appendU16(header, f.bitCount);
    } else {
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
    for (const PaletteEntry& e : f.palette) {
        out.insert(out.end(), {e.blue, e.green, e.red});
        if (!core)
            out.push_back(e.reserved);
    }
    appendBytes(out, f.pixels);
    return out;
}

Bytes packRows(const Bitmap& bitmap, unsigned bits, unsigned rowAlign, bool bottomUp)
{
    const std::size_t rowBytes = (static_cast<std::size_t>(bitmap.width) * bits + 7) / 8;
    const std::size_t stride = (rowBytes + rowAlign - 1) / rowAlign * rowAlign;
    Bytes out(stride * static_cast<std::size_t>(bitmap.height), 0);
    for (std::int32_t y = 0; y < bitmap.height; ++y) {
        std::uint8_t* row = out.data() + stride * static_cast<std::size_t>(bottomUp ? bitmap.height - 1 - y : y);
        for (std::int32_t x = 0; x < bitmap.width; ++x) {
            const std::size_t bit = static_cast<std::size_t>(x) * bits;
            row[bit / 8] |= static_cast<std::uint8_t>(bitmap.at(x, y) << (8 - bits - bit % 8));
        }
    }
    return out;
}

std::vector<PaletteEntry> paletteEntries(const Palette& palette, std::size_t count)
{
    return {palette.begin(), palette.begin() + static_cast<std::ptrdiff_t>(count)};
}

} // namespace spritel::test
