#pragma once

#include "core/bitmap.h"
#include "core/byte_sink.h"
#include "core/bytes.h"
#include "core/picture.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <span>

namespace spritel {

// A PNG file of an indexed picture (8-bit palette indices, its 256-entry palette) or of a
// true-colour one (8-bit RGBA). Throws Error when the encoder fails.
Bytes encodePng(const Bitmap& bitmap);
Bytes encodePng(const RgbaImage& image);

// A true-colour (8-bit RGBA) PNG made one row at a time, top row first, its bytes handed to
// `sink` as they are made: a picture is written without ever being held whole. The file is
// complete once the last row is in. Throws Error when the encoder fails; what the sink throws
// comes out of the call that fed it.
class PngRowEncoder {
public:
    PngRowEncoder(std::int32_t width, std::int32_t height, ByteSink sink);
    PngRowEncoder(const PngRowEncoder&) = delete;
    PngRowEncoder& operator=(const PngRowEncoder&) = delete;
    ~PngRowEncoder();

    // The next row: width x 4 bytes.
    void addRow(std::span<const std::uint8_t> rgba);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace spritel
