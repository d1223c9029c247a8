/*
 * Builds two layered sprites in memory from the generated example frames. Each builder fills an
 * AsepriteFields with canvas size, colour depth, layers, frames and tags, then hands it to
 * test::buildAseprite for the bytes. Cels refer to layers, and tags to frames, by position, so the
 * order in which these are added matters.
 */
#include "examples/generator/aseprite_sprites.h"

#include "examples/generator/creature_frames.h"
#include "examples/generator/render_frames.h"
#include "tests/support/aseprite_writer.h"

#include <array>

namespace spritel::examples {

namespace {

using test::AseCel;
using test::AseFrame;
using test::AseLayer;
using test::AsepriteFields;
using test::AseTag;

AseLayer layer(const char* name)
{
    AseLayer l;
    l.name = name;
    return l;
}

// `pixels` must hold width x height pixels at the sprite's depth: one byte each at depth 8, four
// at depth 32.
AseCel wholeCanvasCel(std::uint16_t layerIndex, int width, int height, Bytes pixels)
{
    AseCel cel;
    cel.layer = layerIndex;
    cel.width = static_cast<std::uint16_t>(width);
    cel.height = static_cast<std::uint16_t>(height);
    cel.pixels = std::move(pixels);
    return cel;
}

// A flat ellipse on the ground line, in palette index 1 (any drawn index would do: the layer's
// name makes it the shadow).
Bytes groundShadow(int frame)
{
    Bytes pixels(static_cast<std::size_t>(kCreatureWidth) * kCreatureHeight, 0);
    // The centre lies 6 pixels right of the middle, 7 on odd frames, so the shadow sways as the
    // figure moves. With a half-height of 6 around kCreatureHeight - 8, it reaches no lower than
    // row kCreatureHeight - 2.
    const double centreX = kCreatureWidth / 2.0 + 6 + (frame % 2), centreY = kCreatureHeight - 8;
    for (int y = 0; y < kCreatureHeight; ++y)
        for (int x = 0; x < kCreatureWidth; ++x) {
            const double dx = (x - centreX) / 34.0, dy = (y - centreY) / 6.0;
            if (dx * dx + dy * dy <= 1.0)
                pixels[static_cast<std::size_t>(y) * kCreatureWidth + static_cast<std::size_t>(x)] = 1;
        }
    return pixels;
}

} // namespace

Bytes creatureAseprite()
{
    AsepriteFields fields;
    fields.width = kCreatureWidth;
    fields.height = kCreatureHeight;
    fields.depth = 8;
    fields.layers = {layer("shadow"), layer("body")};
    // The tag ranges below are written out from these counts: 4 walk frames are 0..3 and 3 attack
    // frames are 4..6. Changing a count or the order means changing the tags too.
    const std::array<std::pair<Animation, int>, 2> animations{{{Animation::Walk, 4}, {Animation::Attack, 3}}};
    for (const auto& [animation, count] : animations)
        for (int f = 0; f < count; ++f) {
            const Bitmap body = creatureFrame(animation, f);
            // creatureFrame gives every frame the same palette, so the first one serves the whole
            // sprite.
            if (fields.palette.empty())
                fields.palette.assign(body.palette.begin(), body.palette.end());
            AseFrame frame;
            // `f` restarts with each animation, and so does the shadow's sway.
            frame.cels = {wholeCanvasCel(0, kCreatureWidth, kCreatureHeight, groundShadow(f)),
                          wholeCanvasCel(1, kCreatureWidth, kCreatureHeight, body.pixels)};
            fields.frames.push_back(std::move(frame));
        }
    fields.tags = {AseTag{"walk", 0, 3, 0, 0, "group 0"}, AseTag{"attack", 4, 6, 0, 0, "group 12"}};
    return test::buildAseprite(fields);
}

Bytes ballAseprite()
{
    AsepriteFields fields;
    fields.width = kRenderSide;
    fields.height = kRenderSide;
    fields.depth = 32;
    fields.layers = {layer("ball")};
    for (int f = 0; f < kRenderFrames; ++f) {
        const RgbaImage image = ballFrame(f);
        AseFrame frame;
        frame.cels = {wholeCanvasCel(0, kRenderSide, kRenderSide, image.pixels)};
        fields.frames.push_back(std::move(frame));
    }
    // A tag's last frame is inclusive, hence the - 1.
    fields.tags = {AseTag{"bounce", 0, kRenderFrames - 1, 0, 0, std::nullopt}};
    return test::buildAseprite(fields);
}

} // namespace spritel::examples
