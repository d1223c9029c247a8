/*
 * Refuses sizes beyond the limits in core/limits.h with an Error that gives the size and where it
 * comes from, and words byte counts for messages. A size that passes returns silently, so a check
 * belongs before the size is used to allocate or compute. Each check tests the sides before any
 * product, which keeps the multiplication within 64 bits.
 */
#include "core/limits.h"

#include "core/error.h"

#include <array>
#include <cstdio>
#include <limits>

namespace spritel {

namespace {

std::string sizeText(std::int64_t width, std::int64_t height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

} // namespace

std::string byteSizeText(std::uint64_t bytes)
{
    if (bytes < 1024)
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    // Six units are enough: the largest 64-bit count is just under 16 EiB.
    static constexpr std::array<const char*, 6> units{"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    double value = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    // 1,572,864 bytes start as 1536 KiB and become 1.5 MiB after one more division. The second
    // condition keeps `unit` inside the array.
    while (value >= 1024 && unit + 1 < units.size()) {
        value /= 1024;
        ++unit;
    }
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.1f %s", value, units[unit]);
    return text.data();
}

void checkCanvasSize(std::int32_t width, std::int32_t height, const std::string& source)
{
    const std::string what = "canvas size " + sizeText(width, height) + (source.empty() ? "" : " (" + source + ")");
    if (width < 1 || height < 1)
        throw Error(what + " is not valid: width and height must be positive");
    if (width > kMaxCanvasSide || height > kMaxCanvasSide)
        throw Error(what + ": a side of more than " + std::to_string(kMaxCanvasSide) + " pixels cannot be held");
}

void checkPictureSize(std::int64_t width, std::int64_t height, const std::string& name)
{
    // Unlike the other two checks, this one does not test for sides below 1; the caller must have
    // done so, as a negative side would turn into a huge unsigned number.
    const std::string what = name + ": picture of " + sizeText(width, height) + " pixels";
    if (width > kMaxPictureSide || height > kMaxPictureSide)
        throw Error(what + ": a side of more than " + std::to_string(kMaxPictureSide) + " pixels cannot be held");
    // One byte a pixel.
    const std::uint64_t bytes = checkedMultiply(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height))
                                    .value_or(std::numeric_limits<std::uint64_t>::max());
    // The limit itself is allowed: 32,768 x 32,768 passes, one more row does not.
    if (bytes > kMaxPicturePixels)
        throw Error(what + " needs " + std::to_string(bytes) + " bytes (" + byteSizeText(bytes)
                    + "); a picture may take at most " + std::to_string(kMaxPicturePixels) + " ("
                    + byteSizeText(kMaxPicturePixels) + ")");
}

void checkImageSize(std::int64_t width, std::int64_t height, std::uint64_t bytesPerPixel, const std::string& what)
{
    const std::string image = what + " " + sizeText(width, height);
    if (width < 1 || height < 1)
        throw Error(image + " is not valid: width and height must be positive");
    if (width > kMaxPictureSide || height > kMaxPictureSide)
        throw Error(image + ": a side of more than " + std::to_string(kMaxPictureSide) + " pixels cannot be held");
    const auto pixels = checkedMultiply(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height));
    // Reading `pixels` without a test depends on the side check above: two sides of 2^24 give at
    // most 2^48. Only the bytes per pixel can still overflow. At 4 bytes a pixel, 16,384 x 16,384
    // is the largest square that passes.
    const auto bytes = checkedMultiply(*pixels, bytesPerPixel); // sides this small cannot overflow a pixel count
    if (!bytes || *bytes > kMaxPicturePixels)
        throw Error(image + " needs " + (bytes ? std::to_string(*bytes) + " bytes (" + byteSizeText(*bytes) + ")"
                                               : std::string("more than 16 EiB"))
                    + "; a picture may take at most " + std::to_string(kMaxPicturePixels) + " ("
                    + byteSizeText(kMaxPicturePixels) + ")");
}

} // namespace spritel
