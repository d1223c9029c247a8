#pragma once

// Aseprite files (.aseprite, .ase) as frame sources: the header, the layers, the cels and where
// they stand, the palette and the tags, read from bytes. core/aseprite_compose.h draws one frame.
//
// What is read: 8-bit indexed, 16-bit greyscale and 32-bit RGBA sprites; image and group layers
// (nested by child level; a layer shows when it and every group above it is visible); raw,
// compressed (zlib) and linked cels with their position, opacity and z-index; the palette
// (the new chunk, or the two old ones in a file without it); tags with their user-data text.
// Other chunks (colour profile, slices, external files, cel extras, masks, tilesets, user data
// of layers and cels) are passed over.
//
// What is refused, with a message naming the layer: a visible tilemap layer, a visible layer
// that blends other than normally, a visible group that the file says must be composited on its
// own (header flag 2 with an opacity below 255 or another blend mode), and in an indexed sprite a
// visible layer or cel of an opacity between 1 and 254 (its colours would have to be mixed and
// found again in the palette). Hidden layers, reference layers and everything in hidden groups
// are never drawn, whatever they hold.

#include "core/bitmap.h"
#include "core/bytes.h"
#include "core/limits.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace spritel {

enum class AsepriteColour : std::uint8_t { Indexed, Greyscale, Rgba }; // 8, 16 and 32 bits a pixel

// How a tag plays its frames: forward from..to, backward to..from, or there and back.
enum class TagDirection : std::uint8_t { Forward, Reverse, PingPong, PingPongReverse };

struct AsepriteTag {
    std::string name;
    std::uint16_t from = 0; // first frame, counted from 0
    std::uint16_t to = 0;   // last frame, inclusive; from <= to < the frame count
    TagDirection direction = TagDirection::Forward;
    std::uint16_t repeat = 0; // times to play as written (0: not said); tagFrames ignores it
    std::string userText;     // the text of the user data written for this tag, empty when none
};

// What a layer named `shadow` or `border` (any letter case) is for, when roles are on.
enum class LayerRole : std::uint8_t { None, Shadow, Border };

struct AsepriteOptions {
    // A visible image layer named `shadow` is not drawn: its pixels come out as a mask of their
    // own; one named `border` is not drawn: each frame says whether it has any pixel there.
    // Off: both are ordinary layers.
    bool layerRoles = true;
    // Pixels of the canvas and of each cel at most (besides core/limits.h): a caller that must
    // stay small (a fuzz target) sets less.
    std::uint64_t maxPixels = kMaxPicturePixels;
};

// One layer as composing needs it. Layers are numbered in the file's order, bottom first.
struct AsepriteLayer {
    std::string name;
    bool drawn = false;      // an image layer, visible with all its groups, not a reference layer
    bool background = false; // indexed: its transparent-index pixels are a colour, not a hole
    std::uint8_t opacity = 255;
    LayerRole role = LayerRole::None; // None unless drawn and roles are on
};

// The pixels of one cel as stored: `width * height` pixels of the sprite's depth, raw or zlib.
struct AsepriteCelImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool compressed = false;
    Bytes data;
    std::uint16_t frame = 0; // where it is stored, counted from 0 (for messages)
    std::size_t offset = 0;  // the file offset of its cel chunk (for messages)
};

// A cel on a frame: an image, where its top-left corner stands on the canvas, its opacity and
// z-index. A linked cel shows the image, position and opacity of the cel it links to.
struct AsepriteCel {
    std::uint32_t layer = 0;
    std::uint32_t image = 0; // into AsepriteSprite::images
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint8_t opacity = 255;
    std::int16_t zIndex = 0;
};

struct AsepriteSprite {
    std::string name; // the name messages start with
    std::int32_t width = 0;
    std::int32_t height = 0;
    AsepriteColour colour = AsepriteColour::Rgba;
    // Indexed: the index that stands for "no pixel" in every layer but the background. A picture
    // composed from the sprite holds it where nothing is drawn; the caller maps it to index 0.
    std::uint8_t transparentIndex = 0;
    std::vector<std::uint16_t> durations; // milliseconds, one per frame
    std::vector<AsepriteTag> tags;        // in the file's order
    bool hasShadowLayer = false;          // a drawn layer took the shadow role
    bool hasBorderLayer = false;          // ... the border role

    // What composing reads.
    std::vector<AsepriteLayer> layers;
    std::vector<AsepriteCelImage> images;
    std::vector<std::vector<AsepriteCel>> frames; // cels of drawn layers, per frame, in file order
    std::vector<Palette> palettes;                // the palette of each frame (indexed; missing entries black)
    std::vector<std::uint32_t> paletteOfFrame;    // into palettes

    std::size_t frameCount() const { return durations.size(); }
    const Palette& palette(std::size_t frame) const { return palettes[paletteOfFrame[frame]]; }
};

// True when `file` has the Aseprite magic number at byte 4.
bool hasAsepriteSignature(std::span<const std::uint8_t> file);

// Reads everything but the pixels, which stay compressed until a frame is composed; every size
// is checked against core/limits.h and `options.maxPixels` before anything of it is allocated.
// A damaged file throws Error "<name>: frame F, byte B: what" (F counted from 1; the header's
// faults without a frame), a refused one names the layer.
AsepriteSprite parseAseprite(std::span<const std::uint8_t> file, const std::string& name,
                             const AsepriteOptions& options = {});

// Frame numbers (from 0) in playing order: every frame of the sprite; or one pass of a tag,
// ping-pong ones there and back without showing either end twice, so that the pass loops
// (from..to, to-1..from+1; ping-pong reverse the other way round).
std::vector<std::uint16_t> allFrames(const AsepriteSprite& sprite);
std::vector<std::uint16_t> tagFrames(const AsepriteTag& tag);

// The tag called `name` (exactly); throws Error naming the tags there are when there is none,
// and when two tags have that name.
const AsepriteTag& findTag(const AsepriteSprite& sprite, std::string_view name);

} // namespace spritel
