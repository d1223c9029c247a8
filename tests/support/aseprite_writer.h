#pragma once

// Aseprite files made from a small description, field by field: the reader's tests, the fuzz
// seeds and the example generator write their sprites with it. No test framework in it.

#include "core/bitmap.h"
#include "core/bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace spritel::test {

struct AseLayer {
    std::string name = "Layer";
    std::uint16_t flags = 1; // 1 visible, 8 background, 64 reference
    std::uint16_t type = 0;  // 0 image, 1 group, 2 tilemap
    std::uint16_t level = 0; // child level: 1 inside the group above, ...
    std::uint16_t blend = 0; // 0 normal
    std::uint8_t opacity = 255;
};

struct AseCel {
    std::uint16_t layer = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint8_t opacity = 255;
    std::uint16_t type = 2; // 0 raw, 1 linked, 2 compressed (zlib), 3 tilemap
    std::int16_t zIndex = 0;
    std::uint16_t width = 1;
    std::uint16_t height = 1;
    Bytes pixels;                  // the raw pixels, compressed here for type 2 and 3
    std::uint16_t linkedFrame = 0; // type 1: the frame linked to, from 0
    std::optional<Bytes> stored;   // when set, written as is after the width and height
};

struct AseTag {
    std::string name;
    std::uint16_t from = 0;
    std::uint16_t to = 0;
    std::uint8_t direction = 0; // 0 forward, 1 reverse, 2 ping-pong, 3 ping-pong reverse
    std::uint16_t repeat = 0;
    // A user data chunk after the tags chunk, in tag order; tags without one before a tag with
    // one get an empty one.
    std::optional<std::string> userText;
};

struct AseChunk {
    std::uint16_t type = 0;
    Bytes data; // after the chunk's size and type
};

struct AseFrame {
    std::uint16_t duration = 100;
    std::vector<AseCel> cels;
    std::vector<AseChunk> chunks; // written after the cels
};

struct AsepriteFields {
    std::uint16_t width = 1;
    std::uint16_t height = 1;
    std::uint16_t depth = 32; // 8 indexed, 16 greyscale, 32 RGBA
    std::uint32_t flags = 1;  // 1: layer opacity is valid
    std::uint16_t speed = 100;
    std::uint8_t transparentIndex = 0;
    bool newChunkCount = true;            // the frame header's 32-bit chunk count, else only the 16-bit one
    std::vector<PaletteEntry> oldPalette; // chunk 0x0004 in frame 1, when not empty
    std::vector<PaletteEntry> palette;    // chunk 0x2019 in frame 1, when not empty
    std::vector<AseLayer> layers;         // in frame 1, after the palettes
    std::vector<AseTag> tags;             // in frame 1, after the layers
    std::vector<AseFrame> frames;
};

Bytes buildAseprite(const AsepriteFields& fields);

// zlib's stream of `data`.
Bytes zlibCompress(const Bytes& data);

// File offset of the `nth` chunk (from 0) of `type` in frame `frame` (from 0): its size field.
std::size_t asepriteChunkOffset(const Bytes& file, std::size_t frame, std::uint16_t type, std::size_t nth = 0);

} // namespace spritel::test
