#include "core/bitmap.h"

#include "core/error.h"
#include "core/file_io.h"
#include "core/limits.h"
#include "core/output_file.h"

#include <limits>

namespace spritel {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kMinInfoHeaderSize = 40;

struct Layout {
    BitmapInfo info;
    std::uint64_t pixelOffset = 0;
    std::uint64_t stride = 0;
};

Layout parseLayout(std::span<const std::uint8_t> file, const std::string& name)
{
    auto fail = [&](const std::string& what) -> Error { return Error(name + ": " + what); };

    if (file.size() < 2 || file[0] != 'B' || file[1] != 'M')
        throw fail("not a BMP file (no \"BM\" signature)");
    if (file.size() < kFileHeaderSize + kMinInfoHeaderSize)
        throw fail("BMP header is cut short");

    const std::uint32_t infoSize = readU32(file, 14);
    if (infoSize < kMinInfoHeaderSize)
        throw fail("unsupported BMP header (info header of " + std::to_string(infoSize) + " bytes; 40 or more expected)");
    if (kFileHeaderSize + static_cast<std::uint64_t>(infoSize) > file.size())
        throw fail("BMP header is cut short");

    const std::int32_t width = readI32(file, 18);
    const std::int32_t rawHeight = readI32(file, 22);
    const std::uint16_t bitCount = readU16(file, 28);
    const std::uint32_t compression = readU32(file, 30);
    const std::uint32_t colorsUsed = readU32(file, 46);

    if (bitCount != 8)
        throw fail(std::to_string(bitCount) + " bits per pixel; only 256-colour (8-bit) bitmaps are supported");
    if (compression != 0)
        throw fail("compressed bitmap (compression " + std::to_string(compression) + "); only uncompressed bitmaps are supported");
    if (width < 1)
        throw fail("invalid width " + std::to_string(width));
    if (rawHeight == 0 || rawHeight == std::numeric_limits<std::int32_t>::min())
        throw fail("invalid height " + std::to_string(rawHeight));
    if (colorsUsed > 256)
        throw fail("palette of " + std::to_string(colorsUsed) + " colours; at most 256 expected");
    // Before anything of the declared size is read or allocated; the pixel read checks the
    // declared rows against the file's size as well.
    checkPictureSize(width, rawHeight < 0 ? -static_cast<std::int64_t>(rawHeight) : rawHeight, name);

    Layout layout;
    layout.info.width = width;
    layout.info.topDown = rawHeight < 0;
    layout.info.height = rawHeight < 0 ? -rawHeight : rawHeight;

    const std::uint32_t entries = colorsUsed == 0 ? 256 : colorsUsed;
    const std::uint64_t paletteStart = kFileHeaderSize + static_cast<std::uint64_t>(infoSize);
    if (paletteStart + 4ull * entries > file.size())
        throw fail("palette is cut short");
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::size_t at = static_cast<std::size_t>(paletteStart) + 4 * i;
        layout.info.palette[i] = {file[at], file[at + 1], file[at + 2], file[at + 3]};
    }

    layout.pixelOffset = readU32(file, 10);
    layout.stride = bmpStride(static_cast<std::uint32_t>(width));
    return layout;
}

} // namespace

Bitmap::Bitmap(std::int32_t w, std::int32_t h, std::uint8_t fill)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill)
{
}

std::uint32_t bmpStride(std::uint32_t width)
{
    return width % 4 == 0 ? width : (width & ~3u) + 4;
}

BitmapInfo parseBitmapInfo(std::span<const std::uint8_t> file, const std::string& name)
{
    return parseLayout(file, name).info;
}

Bitmap parseBitmap(std::span<const std::uint8_t> file, const std::string& name)
{
    const Layout layout = parseLayout(file, name);
    const auto rows = static_cast<std::uint64_t>(layout.info.height);
    // stride < 2^32 and rows < 2^31: the product cannot overflow 64 bits.
    if (layout.pixelOffset > file.size() || layout.stride * rows > file.size() - layout.pixelOffset)
        throw Error(name + ": pixel array is cut short (" + std::to_string(layout.info.width) + " x "
                    + std::to_string(layout.info.height) + " needs " + std::to_string(layout.stride * rows)
                    + " bytes from offset " + std::to_string(layout.pixelOffset) + ")");

    Bitmap bitmap(layout.info.width, layout.info.height);
    bitmap.palette = layout.info.palette;
    for (std::int32_t y = 0; y < bitmap.height; ++y) {
        const std::uint64_t storedRow = layout.info.topDown ? y : rows - 1 - static_cast<std::uint64_t>(y);
        const auto* src = file.data() + layout.pixelOffset + storedRow * layout.stride;
        std::copy(src, src + bitmap.width, bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.width);
    }
    return bitmap;
}

BitmapInfo readBitmapInfo(const std::filesystem::path& path)
{
    // Headers and palette only: the size read and the palette check never need the pixels.
    std::uint64_t infoSize = kMinInfoHeaderSize;
    if (const Bytes start = readFileStart(path, kFileHeaderSize + 4); start.size() == kFileHeaderSize + 4)
        infoSize = readU32(start, kFileHeaderSize);
    const std::uint64_t paletteEnd = kFileHeaderSize + infoSize + 4 * 256;
    return parseBitmapInfo(readFileStart(path, paletteEnd), displayPath(path));
}

Bitmap readBitmap(const std::filesystem::path& path)
{
    return parseBitmap(readFile(path), displayPath(path));
}

Bytes encodeBitmap(const Bitmap& bitmap)
{
    const std::uint32_t stride = bmpStride(static_cast<std::uint32_t>(bitmap.width));
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(bitmap.height);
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
