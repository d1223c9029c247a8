#pragma once

// The largest sizes Spritel takes in, in one place. Every size read from a file or a setting is
// checked against these before anything of that size is allocated, so a damaged header or a
// mistyped setting ends in a message naming the file or setting, never in an allocation failure.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace spritel {

// A side of a picture a BMP file declares. Real frames are a few thousand pixels a side; pictures
// wider or taller than the 16-bit sizes of the frame headers still build. At this size a side
// plus one, rounded up to a stored row, still fits a signed 32-bit count.
inline constexpr std::int32_t kMaxPictureSide = 1 << 24;

// Pixels of one picture (one byte each): 32,768 x 32,768. The build holds a frame more than once
// while shadows are drawn, so this keeps one frame to a few GiB.
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{1} << 30;

// Bytes of a PNG file's chunks besides its pixels (text, colour profile, ...), for one chunk and
// for all of them together once decompressed. Spritel uses none of them; real files hold a few
// KiB, and this keeps a compressed text chunk from inflating into gigabytes.
inline constexpr std::uint64_t kMaxPictureMetadataBytes = std::uint64_t{1} << 24;

// A side of the fixed canvas. Nothing of canvas size is held in memory (pixels outside the frame
// are read as index 0), so this only keeps every bound computed on the canvas (a side plus one,
// the stored row length) within a signed 32-bit count.
inline constexpr std::int32_t kMaxCanvasSide = 1 << 24;

// Counts a DEF file's header and group blocks declare. Real files hold tens of groups and
// hundreds of frames; the build refuses to write more than the reader accepts.
inline constexpr std::uint32_t kMaxDefGroups = 1u << 20;
inline constexpr std::uint32_t kMaxDefFramesPerGroup = 1u << 20;

// a * b, or nothing when the product does not fit in 64 bits.
constexpr std::optional<std::uint64_t> checkedMultiply(std::uint64_t a, std::uint64_t b)
{
    if (b != 0 && a > std::numeric_limits<std::uint64_t>::max() / b)
        return std::nullopt;
    return a * b;
}

// A byte count for messages: "512 bytes", "1.5 MiB", "3.5 EiB".
std::string byteSizeText(std::uint64_t bytes);

// Throws Error unless both sides are positive and at most kMaxCanvasSide. `source` names where the
// size comes from ("width and height settings"); it is shown in brackets after the size.
void checkCanvasSize(std::int32_t width, std::int32_t height, const std::string& source = {});

// Throws Error, starting with "<name>: ", when a picture of width x height pixels (both at least
// 1) has a side longer than kMaxPictureSide or more than kMaxPicturePixels pixels.
void checkPictureSize(std::int64_t width, std::int64_t height, const std::string& name);

// Throws Error unless an image Spritel makes of width x height pixels, `bytesPerPixel` bytes each,
// stays within what a picture may take: a side of at most kMaxPictureSide and at most
// kMaxPicturePixels bytes. `what` names it with its source ("x.def: contact sheet"); the message
// gives the size and the memory it would need ("x.def: canvas 20000 x 20000 needs 1.5 GiB ...").
void checkImageSize(std::int64_t width, std::int64_t height, std::uint64_t bytesPerPixel, const std::string& what);

} // namespace spritel
