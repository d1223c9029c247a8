// The picture readers: a file is told to be a BMP or a PNG by its first bytes, whatever its name,
// and handed to the reader of its kind.

#include "core/picture.h"

#include "core/bmp_header.h"
#include "core/bmp_reader.h"
#include "core/bmp_rle.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/png_reader.h"

#include <algorithm>

namespace spritel {

namespace {

bool hasBmpSignature(std::span<const std::uint8_t> file)
{
    return file.size() >= 2 && file[0] == 'B' && file[1] == 'M';
}

Error notAPicture(const std::string& name)
{
    return Error(name + ": not a BMP or PNG picture");
}

Error trueColour(const std::string& name, const std::string& kind)
{
    return Error(name + ": is a true-colour picture (" + kind + "); it needs a palette to be mapped onto");
}

// Bytes from the start of the file the size-and-palette read needs, as far as `start` tells.
std::uint64_t headersEnd(std::span<const std::uint8_t> start)
{
    if (hasBmpSignature(start))
        return bmpHeadersEnd(start);
    if (hasPngSignature(start))
        return pngHeadersEnd(start);
    return 0;
}

bool isRunLength(BmpCoding coding)
{
    return coding == BmpCoding::rle8 || coding == BmpCoding::rle4;
}

// Headers and palette only: a BMP's fixed headers, a PNG's chunks up to its pixel data. Read
// again, further, only while the start read so far says there is more before the pixels.
Bytes readHeaders(const std::filesystem::path& path)
{
    std::uint64_t wanted = 4096;
    Bytes start = readFileStart(path, wanted);
    for (;;) {
        const std::uint64_t needed = headersEnd(start);
        if (needed <= start.size() || start.size() < wanted)
            return start;
        wanted = std::max(needed, 2 * wanted);
        start = readFileStart(path, wanted);
    }
}

} // namespace

Picture parsePicture(std::span<const std::uint8_t> file, const std::string& name)
{
    if (hasBmpSignature(file))
        return decodeBmp(file, parseBmpHeader(file, name), name);
    if (hasPngSignature(file))
        return decodePng(file, name);
    throw notAPicture(name);
}

std::optional<RgbaImage> parsePictureInto(std::span<const std::uint8_t> file, const std::string& name, Bitmap& bitmap)
{
    if (hasBmpSignature(file)) {
        const BmpHeader header = parseBmpHeader(file, name);
        if (header.info.indexed) {
            decodeIndexedBmp(file, header, name, bitmap);
            return std::nullopt;
        }
    }
    Picture picture = parsePicture(file, name);
    if (auto* image = std::get_if<RgbaImage>(&picture))
        return std::move(*image);
    bitmap = std::move(std::get<Bitmap>(picture));
    return std::nullopt;
}

Picture readPicture(const std::filesystem::path& path)
{
    return parsePicture(readFile(path), displayPath(path));
}

BitmapInfo parseBitmapInfo(std::span<const std::uint8_t> file, const std::string& name)
{
    if (hasBmpSignature(file))
        return parseBmpHeader(file, name).info;
    if (hasPngSignature(file))
        return parsePngHeader(file, name).info;
    throw notAPicture(name);
}

Bitmap parseBitmap(std::span<const std::uint8_t> file, const std::string& name)
{
    // The headers tell true colour before any pixel is decoded.
    if (hasBmpSignature(file)) {
        const BmpHeader header = parseBmpHeader(file, name);
        if (!header.info.indexed)
            throw trueColour(name, std::to_string(header.bitCount) + " bits per pixel");
        return std::get<Bitmap>(decodeBmp(file, header, name));
    }
    if (hasPngSignature(file)) {
        const PngHeader header = parsePngHeader(file, name);
        if (!header.info.indexed)
            throw trueColour(name, "PNG, " + header.colourKind);
        return std::get<Bitmap>(decodePng(file, name));
    }
    throw notAPicture(name);
}

BitmapInfo readBitmapInfo(const std::filesystem::path& path)
{
    return parseBitmapInfo(readHeaders(path), displayPath(path));
}

std::string pictureReadingNote(const std::filesystem::path& path)
{
    const std::string name = displayPath(path);
    const Bytes start = readHeaders(path);
    if (!hasBmpSignature(start) || !isRunLength(parseBmpHeader(start, name).coding))
        return {}; // only compressed bitmaps are read whole
    const Bytes file = readFile(path);
    const BmpHeader header = parseBmpHeader(file, name);
    if (!isRunLength(header.coding))
        return {};
    const RleCutRuns cut = checkBmpRle(file, header, name);
    if (cut.count == 0)
        return {};
    const std::string kind = header.coding == BmpCoding::rle8 ? "RLE8" : "RLE4";
    return std::to_string(cut.count) + (cut.count == 1 ? " run" : " runs") + " of its " + kind
           + " stream pass" + (cut.count == 1 ? "es" : "") + " the end of " + (cut.count == 1 ? "its" : "their")
           + " row (the first at byte " + std::to_string(cut.first) + "); the picture is read with "
           + (cut.count == 1 ? "it" : "them") + " cut at the row's end";
}

Bitmap readBitmap(const std::filesystem::path& path)
{
    return parseBitmap(readFile(path), displayPath(path));
}

} // namespace spritel
