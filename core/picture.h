#pragma once

#include "core/bitmap.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace spritel {

// A true-colour picture: width x height pixels of red, green, blue and alpha (0 transparent,
// 255 opaque), top row first, 4 bytes per pixel, no padding.
struct RgbaImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;

    RgbaImage() = default;
    RgbaImage(std::int32_t w, std::int32_t h)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0)
    {
    }

    std::span<std::uint8_t, 4> at(std::int32_t x, std::int32_t y) { return std::span<std::uint8_t, 4>(pixels.data() + offset(x, y), 4); }
    std::span<const std::uint8_t, 4> at(std::int32_t x, std::int32_t y) const
    {
        return std::span<const std::uint8_t, 4>(pixels.data() + offset(x, y), 4);
    }

private:
    std::size_t offset(std::int32_t x, std::int32_t y) const
    {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
};

// What a picture file holds: palette indices with their palette (BMP of 8 bits or fewer, plain
// or RLE; indexed PNG), or true colour (16-, 24- and 32-bit BMP; greyscale, RGB and RGBA PNG) that
// must be mapped onto a palette.
using Picture = std::variant<Bitmap, RgbaImage>;

// Reads any picture kind Spritel takes, told apart by its first bytes ("BM" or the PNG
// signature), never by its name: the indexed kinds core/bitmap.h lists as a Bitmap, true colour
// as an RgbaImage (core/bmp_reader.h and core/png_reader.h say how alpha is read). Throws Error
// starting with "<name>: " for anything else: "not a BMP or PNG picture", the kind it cannot read
// ("holds a JPEG picture (compression 4), ..."), "byte <offset>: ..." for a damaged RLE stream,
// "cannot read PNG: <libspng's reason>" for a damaged PNG, and the size limits of core/limits.h.
Picture parsePicture(std::span<const std::uint8_t> file, const std::string& name);
Picture readPicture(const std::filesystem::path& path);

// What a reader passes over in a picture file that still reads, for a check to tell: runs of an
// RLE bitmap cut at the end of their row. Empty when there is nothing; throws as readPicture.
std::string pictureReadingNote(const std::filesystem::path& path);

// parsePicture for frames read one after another: an indexed picture goes into `bitmap`, whose
// storage is reused, and nothing is returned; a true-colour picture is returned.
std::optional<RgbaImage> parsePictureInto(std::span<const std::uint8_t> file, const std::string& name, Bitmap& bitmap);

} // namespace spritel
