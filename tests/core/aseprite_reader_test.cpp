/*
 * Checks that Aseprite files are read and their frames drawn as expected, and that files which
 * cannot be shown faithfully are refused with an exact message. Tests describe a sprite as
 * AsepriteFields, turn it into file bytes with buildAseprite, parse those with parseAseprite and
 * draw a frame with composeFrame. Nothing is read from disk; "a.aseprite" is just the name that
 * messages begin with. Small helpers make layers, cels and one-row sprites, so a case states only
 * what differs from a plain one. Frames count from 0 in the code and from 1 in the messages.
 */
#include "core/aseprite_compose.h"
#include "core/aseprite_reader.h"
#include "core/error.h"
#include "tests/support/aseprite_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

using namespace spritel;
using spritel::test::AseCel;
using spritel::test::AseChunk;
using spritel::test::AseFrame;
using spritel::test::AseLayer;
using spritel::test::AsepriteFields;
using spritel::test::AseTag;

namespace {

using Rgba = std::array<std::uint8_t, 4>;

// Bytes stand in the order red, green, blue, alpha, with colour not multiplied by alpha. kNone is
// also what a canvas pixel holds where no cel draws.
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kNone{0, 0, 0, 0};

// Lays the pixels out one after another, four bytes each, row by row from the top, as a 32-bit cel
// stores them.
Bytes rgbaPixels(std::initializer_list<Rgba> pixels)
{
    Bytes out;
    for (const Rgba& p : pixels)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The position is signed because a cel may start left of or above the canvas. The cel's type,
// opacity and z-index keep the writer's defaults; a test that needs others sets them afterwards.
AseCel cel(std::uint16_t layer, std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, Bytes pixels)
{
    AseCel c;
    c.layer = layer;
    c.x = x;
    c.y = y;
    c.width = width;
    c.height = height;
    c.pixels = std::move(pixels);
    return c;
}

// The defaults make a visible normal layer at the top level. Flag bits used here are 1 for
// visible, 8 for background and 64 for reference; type 1 is a group and type 2 a tilemap. A layer
// belongs to the nearest group before it that is one level lower.
AseLayer layer(std::string name, std::uint16_t flags = 1, std::uint16_t level = 0, std::uint16_t type = 0)
{
    AseLayer l;
    l.name = std::move(name);
    l.flags = flags;
    l.level = level;
    l.type = type;
    return l;
}

// An RGBA sprite of `width` x 1 pixels, one frame of `cels` on `layers`.
AsepriteFields rgbaRow(std::uint16_t width, std::vector<AseLayer> layers, std::vector<AseCel> cels)
{
    AsepriteFields fields;
    fields.width = width;
    fields.height = 1;
    fields.layers = std::move(layers);
    // The frame lasts 100 ms and its last member, the list of extra raw chunks, stays empty.
    fields.frames = {AseFrame{100, std::move(cels), {}}};
    return fields;
}

std::vector<Rgba> rgbaOf(const AsepriteFrame& frame)
{
    // std::get throws when the picture is an indexed Bitmap, so this also checks that the sprite
    // came out in true colour.
    const auto& image = std::get<RgbaImage>(frame.picture);
    std::vector<Rgba> out;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4)
        out.push_back({image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]});
    return out;
}

// Parses anew on every call, so a test can change the fields or options between two calls without
// an old sprite lingering.
AsepriteFrame composed(const AsepriteFields& fields, std::size_t frame = 0, const AsepriteOptions& options = {})
{
    return composeFrame(parseAseprite(test::buildAseprite(fields), "a.aseprite", options), frame);
}

// Gives the message of an Error, or a fixed text when nothing was thrown, so one string comparison
// covers both outcomes. Other exception types are not caught and fail the test.
std::string errorOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const Error& e) {
        return e.what();
    }
    return "(read without error)";
}

// The message of reading `file` whole: parsing, then composing every frame.
std::string readingError(const Bytes& file, const AsepriteOptions& options = {})
{
    return errorOf([&] {
        // Some faults show while parsing and others only when a frame is drawn. Doing both here
        // lets a case expect a message without knowing which step gives it.
        const AsepriteSprite sprite = parseAseprite(file, "a.aseprite", options);
        for (std::size_t f = 0; f < sprite.frameCount(); ++f)
            composeFrame(sprite, f);
    });
}

} // namespace

TEST(AsepriteReader, RgbaLayersCompositeByNormalBlending)
{
    // Over opaque blue, alpha 128 leaves 128 red and 127 blue. Over blue of alpha 128 the result's
    // alpha is 128 + 128 - 128 * 128 / 255, about 192, and red weighs 128 / 192, which gives 170
    // red and 85 blue.
    const Rgba halfRed{255, 0, 0, 128};
    const struct {
        const char* name;
        AsepriteFields fields;
        std::vector<Rgba> expected;
    } cases[] = {
        {"layer and cel opacity scale each pixel's alpha",
         [] {
             auto f = rgbaRow(3, {layer("a")},
                              {cel(0, 0, 0, 3, 1, rgbaPixels({{10, 20, 30, 255}, {10, 20, 30, 128}, kRed}))});
             // Both opacities multiply: 128 * 128 / 255 is about 64, so alpha 255 becomes 64 and
             // alpha 128 becomes 32. The colour bytes stay as they are.
             f.layers[0].opacity = 128;
             f.frames[0].cels[0].opacity = 128;
             return f;
         }(),
         {{10, 20, 30, 64}, {10, 20, 30, 32}, {255, 0, 0, 64}}},
        {"layer opacity is ignored without the header's flag",
         [] {
             auto f = rgbaRow(1, {layer("a")}, {cel(0, 0, 0, 1, 1, rgbaPixels({kRed}))});
             f.layers[0].opacity = 10;
             // Bit 1 of the header's flags says that layer opacities are valid. With it cleared,
             // the opacity of 10 set above must have no effect.
             f.flags = 0;
             return f;
         }(),
         {kRed}},
        {"half-transparent red over blue mixes, an opaque pixel covers",
         rgbaRow(2, {layer("blue"), layer("red")},
                 {cel(0, 0, 0, 2, 1, rgbaPixels({kBlue, kBlue})), cel(1, 0, 0, 2, 1, rgbaPixels({halfRed, kRed}))}),
         {{128, 0, 127, 255}, kRed}},
        {"half-transparent over half-transparent",
         rgbaRow(1, {layer("blue"), layer("red")},
                 {cel(0, 0, 0, 1, 1, rgbaPixels({{0, 0, 255, 128}})), cel(1, 0, 0, 1, 1, rgbaPixels({halfRed}))}),
         {{170, 0, 85, 192}}},
        {"a hidden layer draws nothing",
         rgbaRow(1, {layer("blue"), layer("red", 0)},
                 {cel(0, 0, 0, 1, 1, rgbaPixels({kBlue})), cel(1, 0, 0, 1, 1, rgbaPixels({kRed}))}),
         {kBlue}},
        {"a visible layer in a hidden group, or in a visible group in a hidden one, draws nothing",
         rgbaRow(2,
                 {layer("blue"), layer("hidden", 0, 0, 1), layer("red", 1, 1), layer("outer", 0, 0, 1),
                  layer("inner", 1, 1, 1), layer("red too", 1, 2)},
                 {cel(0, 0, 0, 2, 1, rgbaPixels({kBlue, kBlue})), cel(2, 0, 0, 1, 1, rgbaPixels({kRed})),
                  cel(5, 1, 0, 1, 1, rgbaPixels({kRed}))}),
         {kBlue, kBlue}},
        {"a layer in visible groups draws; a reference layer does not",
         rgbaRow(2, {layer("group", 1, 0, 1), layer("inner", 1, 1, 1), layer("red", 1, 2), layer("ref", 65)},
                 {cel(2, 0, 0, 1, 1, rgbaPixels({kRed})), cel(3, 1, 0, 1, 1, rgbaPixels({kBlue}))}),
         {kRed, kNone}},
        {"cels off the canvas are cut away on every side",
         [] {
             AsepriteFields f;
             f.width = 2;
             f.height = 2;
             f.layers = {layer("a"), layer("b"), layer("c")};
             // The first cel starts at -1, -1, so only its last pixel reaches the canvas, at 0, 0.
             // The second starts at 1, 1 and keeps only its first pixel. The third lies wholly
             // outside and must be skipped without harm to the others.
             f.frames = {AseFrame{100,
                                  {cel(0, -1, -1, 2, 2, rgbaPixels({kNone, kNone, kNone, kRed})),
                                   cel(1, 1, 1, 3, 2, rgbaPixels({kBlue, kNone, kNone, kNone, kNone, kNone})),
                                   cel(2, 5, -9, 1, 1, rgbaPixels({kBlue}))},
                                  {}}};
             return f;
         }(),
         {kRed, kNone, kNone, kBlue}},
        {"a raw cel reads as a compressed one",
         [] {
             auto f = rgbaRow(2, {layer("a")}, {cel(0, 1, 0, 1, 1, rgbaPixels({kRed}))});
             // Type 0 stores the pixels as they are, with no zlib stream around them.
             f.frames[0].cels[0].type = 0;
             return f;
         }(),
         {kNone, kRed}},
        {"z-index draws a lower layer's cel over a higher one",
         [] {
             auto f = rgbaRow(1, {layer("red"), layer("blue")},
                              {cel(0, 0, 0, 1, 1, rgbaPixels({kRed})), cel(1, 0, 0, 1, 1, rgbaPixels({kBlue}))});
             // Layer number plus z-index places both cels at 1 (0 + 1 for red, 1 + 0 for blue).
             // The expected red shows that the larger z-index wins such a tie.
             f.frames[0].cels[0].zIndex = 1;
             return f;
         }(),
         {kRed}},
        {"greyscale pixels come out grey with their alpha",
         [] {
             // A 16-bit pixel is a grey value followed by its alpha, so these four bytes are two
             // pixels: grey 200 opaque and grey 50 at alpha 128.
             auto f = rgbaRow(2, {layer("a")}, {cel(0, 0, 0, 2, 1, {200, 255, 50, 128})});
             f.depth = 16;
             return f;
         }(),
         {{200, 200, 200, 255}, {50, 50, 50, 128}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rgbaOf(composed(c.fields)), c.expected);
    }
}

TEST(AsepriteReader, LinkedCelShowsTheImagePositionAndOpacityOfTheCelItLinksTo)
{
    auto fields = rgbaRow(2, {layer("a")}, {cel(0, 1, 0, 1, 1, rgbaPixels({kRed}))});
    fields.frames[0].cels[0].opacity = 128;
    // The linked cel sets only its type and target. Its own position and opacity are left at their
    // defaults, so the expected pixel at column 1 with alpha 128 can come only from the cel of
    // frame 0.
    AseCel linked;
    linked.type = 1;
    linked.linkedFrame = 0;
    fields.frames.push_back({100, {linked}, {}});
    // Two frames link to the same cel, so following a link must leave the target usable for the
    // next one.
    fields.frames.push_back({100, {linked}, {}});
    const AsepriteSprite sprite = parseAseprite(test::buildAseprite(fields), "a.aseprite");
    for (std::size_t frame : {1, 2}) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(rgbaOf(composeFrame(sprite, frame)), (std::vector<Rgba>{kNone, {255, 0, 0, 128}}));
    }
}

TEST(AsepriteReader, IndexedSpriteKeepsTheTopmostIndexThatIsNotTransparent)
{
    // In the second case layer b starts at column 1 with 5, 0. The 5 is transparent and lets the 2
    // below show, while the 0 is a colour and covers the 5 there. The background layer of the
    // third case lies on top of layer a, so its 5 must replace a 1 to count as a colour.
    const struct {
        const char* name;
        std::uint8_t transparent;
        std::vector<AseLayer> layers;
        std::vector<AseCel> cels;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {"transparent index 0",
         0,
         {layer("a"), layer("b")},
         {cel(0, 0, 0, 3, 1, {1, 2, 0}), cel(1, 1, 0, 2, 1, {0, 3})},
         {1, 2, 3, 0}},
        {"transparent index 5: index 0 is a colour, uncovered pixels hold 5",
         5,
         {layer("a"), layer("b")},
         {cel(0, 0, 0, 3, 1, {1, 2, 5}), cel(1, 1, 0, 2, 1, {5, 0})},
         {1, 2, 0, 5}},
        {"a background layer's transparent index is a colour",
         5,
         {layer("a"), layer("bg", 1 | 8)},
         {cel(0, 0, 0, 2, 1, {1, 1}), cel(1, 0, 0, 2, 1, {5, 2})},
         {5, 2, 5, 5}},
        {"a hidden layer draws nothing",
         5,
         {layer("a"), layer("b", 0)},
         {cel(0, 0, 0, 1, 1, {1}), cel(1, 0, 0, 2, 1, {3, 3})},
         {1, 5, 5, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AsepriteFields fields;
        fields.depth = 8;
        fields.width = 4;
        fields.transparentIndex = c.transparent;
        fields.layers = c.layers;
        fields.frames = {AseFrame{100, c.cels, {}}};
        const AsepriteSprite sprite = parseAseprite(test::buildAseprite(fields), "a.aseprite");
        EXPECT_EQ(sprite.transparentIndex, c.transparent);
        const AsepriteFrame frame = composeFrame(sprite, 0);
        // An indexed sprite yields a Bitmap with indices and not an RgbaImage. Canvas pixels
        // without a cel hold the sprite's transparent index, which need not be 0.
        EXPECT_EQ(std::get<Bitmap>(frame.picture).pixels, c.expected);
    }
}

TEST(AsepriteReader, PaletteComesFromTheNewChunkElseTheOldOnes)
{
    // PaletteEntry lists blue, green, red and a reserved byte, the reverse of the order in an
    // Aseprite file, so pure red has its 255 in third place.
    const PaletteEntry red{0, 0, 255, 0};
    const PaletteEntry green{0, 255, 0, 0};
    // One packet: skip two entries, then one colour of red 63, green 0, blue 32. Six-bit values
    // are widened to eight, so 63 becomes 255 and 32 becomes 130 (32 * 4 + 32 / 16). The colour
    // lands in entry 2, after two untouched ones.
    Bytes sixBitPalette;
    appendU16(sixBitPalette, 1);
    sixBitPalette.insert(sixBitPalette.end(), {2, 1, 63, 0, 32});
    const struct {
        const char* name;
        std::vector<PaletteEntry> oldPalette;
        std::vector<PaletteEntry> palette;
        std::vector<AseChunk> chunks;
        std::vector<PaletteEntry> expected; // the first entries; the rest black
    } cases[] = {
        {"new chunk only", {}, {red, green}, {}, {red, green}},
        {"old chunk only", {green, green, red}, {}, {}, {green, green, red}},
        {"both: the old one is ignored", {green, green, green}, {red}, {}, {red}},
        {"old 6-bit chunk, skipping two entries", {}, {}, {{0x0011, sixBitPalette}}, {{}, {}, {130, 0, 255, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AsepriteFields fields;
        fields.depth = 8;
        fields.oldPalette = c.oldPalette;
        fields.palette = c.palette;
        fields.layers = {layer("a")};
        // The frame has no cels: the palette must come with the picture even when nothing is
        // drawn.
        fields.frames = {AseFrame{100, {}, c.chunks}};
        const auto bitmap = std::get<Bitmap>(composed(fields).picture);
        // Starts with every entry zero, so the comparison also finds a stray colour past the
        // entries a case lists.
        Palette expected{};
        std::copy(c.expected.begin(), c.expected.end(), expected.begin());
        EXPECT_EQ(bitmap.palette, expected);
    }
}

TEST(AsepriteReader, PaletteChangedOnALaterFrameHoldsFromThatFrameOn)
{
    AsepriteFields fields;
    fields.depth = 8;
    fields.palette = {{1, 1, 1, 0}, {2, 2, 2, 0}};
    fields.layers = {layer("a")};
    // The body of a palette chunk: palette size 2, first changed entry 1, last changed entry 1,
    // each as 32 bits.
    Bytes change; // entry 1 becomes pure red
    for (std::uint32_t v : {2u, 1u, 1u})
        appendU32(change, v);
    // Eight reserved bytes come before the entries.
    change.resize(change.size() + 8, 0);
    // An entry is 16 bits of flags, here 0, then red, green, blue and alpha.
    change.insert(change.end(), {0, 0, 255, 0, 0, 255});
    // The change stands on the middle frame: the frame before it must keep the old colour, and the
    // one after it, which has no palette chunk, must inherit the new one.
    fields.frames = {AseFrame{}, AseFrame{100, {}, {{0x2019, change}}}, AseFrame{}};
    const AsepriteSprite sprite = parseAseprite(test::buildAseprite(fields), "a.aseprite");
    EXPECT_EQ(sprite.palette(0)[1], (PaletteEntry{2, 2, 2, 0}));
    for (std::size_t frame : {1, 2})
        EXPECT_EQ(std::get<Bitmap>(composeFrame(sprite, frame).picture).palette[1], (PaletteEntry{0, 0, 255, 0}));
    // Entry 0 lies outside the changed range and keeps its colour, so a later chunk alters the
    // palette and does not replace it.
    EXPECT_EQ(sprite.palette(2)[0], (PaletteEntry{1, 1, 1, 0}));
}

TEST(AsepriteReader, FramesAndDurationsWithEitherChunkCount)
{
    // A frame header has an older 16-bit chunk count and a newer 32-bit one. Either must lead the
    // reader to the same chunks.
    for (bool newCount : {true, false}) {
        SCOPED_TRACE(newCount ? "32-bit chunk count" : "16-bit chunk count");
        AsepriteFields fields;
        fields.speed = 70;
        fields.newChunkCount = newCount;
        fields.layers = {layer("a")};
        fields.frames = {AseFrame{40, {cel(0, 0, 0, 1, 1, rgbaPixels({kRed}))}, {}}, AseFrame{0, {}, {}}};
        const AsepriteSprite sprite = parseAseprite(test::buildAseprite(fields), "a.aseprite");
        EXPECT_EQ(sprite.durations, (std::vector<std::uint16_t>{40, 70})); // 0: the header's speed
        EXPECT_EQ(allFrames(sprite), (std::vector<std::uint16_t>{0, 1}));
        EXPECT_EQ(rgbaOf(composeFrame(sprite, 0)), std::vector<Rgba>{kRed});
        // A frame without cels is still a frame and comes out as an empty canvas.
        EXPECT_EQ(rgbaOf(composeFrame(sprite, 1)), std::vector<Rgba>{kNone});
    }
}

TEST(AsepriteReader, TagsPlayInTheirDirectionWithTheirUserText)
{
    AsepriteFields fields;
    fields.layers = {layer("a")};
    // Five frames make the highest tag range below, 3 to 4, valid.
    fields.frames.resize(5);
    // A tag lists its name, first and last frame, direction, repeat count and user text. An empty
    // text and no text at all are both tried; they read back alike, as "".
    fields.tags = {
        {"walk", 1, 3, 0, 0, "group 0"}, {"back", 1, 3, 1, 2, std::nullopt}, {"swing", 1, 3, 2, 0, "group 2"},
        {"swing back", 1, 3, 3, 0, ""},  {"pair", 3, 4, 2, 0, std::nullopt}, {"one", 2, 2, 3, 0, "x"},
    };
    const AsepriteSprite sprite = parseAseprite(test::buildAseprite(fields), "a.aseprite");
    // Ping-pong over 1 to 3 plays 1, 2, 3, 2 and leaves out the closing 1, because the loop itself
    // starts with it; otherwise an end frame would show twice in a row. With two frames there is
    // nothing between the ends, and a single frame plays once.
    const struct {
        const char* name;
        TagDirection direction;
        std::vector<std::uint16_t> frames;
        const char* userText;
    } expected[] = {
        {"walk", TagDirection::Forward, {1, 2, 3}, "group 0"},
        {"back", TagDirection::Reverse, {3, 2, 1}, ""},
        {"swing", TagDirection::PingPong, {1, 2, 3, 2}, "group 2"},
        {"swing back", TagDirection::PingPongReverse, {3, 2, 1, 2}, ""},
        {"pair", TagDirection::PingPong, {3, 4}, ""},
        {"one", TagDirection::PingPongReverse, {2}, "x"},
    };
    ASSERT_EQ(sprite.tags.size(), std::size(expected));
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const AsepriteTag& tag = findTag(sprite, e.name);
        EXPECT_EQ(tag.direction, e.direction);
        EXPECT_EQ(tagFrames(tag), e.frames);
        EXPECT_EQ(tag.userText, e.userText);
    }
    EXPECT_EQ(findTag(sprite, "back").repeat, 2);
    // Tag names are matched with their case, so 'Walk' does not find 'walk'. The message lists the
    // names in file order.
    EXPECT_EQ(errorOf([&] { findTag(sprite, "Walk"); }),
              "a.aseprite: no tag is named 'Walk'; its tags are 'walk', 'back', 'swing', 'swing back', 'pair', 'one'");
    // A name borne by two tags is refused, since taking either one could silently pick the wrong
    // frames.
    fields.tags = {{"walk", 0, 0, 0, 0, std::nullopt}, {"walk", 1, 1, 0, 0, std::nullopt}};
    EXPECT_EQ(errorOf([&] { findTag(parseAseprite(test::buildAseprite(fields), "a.aseprite"), "walk"); }),
              "a.aseprite: two tags are named 'walk'");
}

TEST(AsepriteReader, UserDataOfACelIsNotTakenForATags)
{
    AsepriteFields fields;
    fields.layers = {layer("a")};
    fields.tags = {{"walk", 0, 0, 0, 0, std::nullopt}};
    Bytes celText;
    // The body of a user data chunk: flags with bit 1 for "has text", a 16-bit length and the four
    // letters. User data belongs to the chunk it follows, and a tags chunk is followed by one for
    // each tag, so a reader that only counts would give this text to 'walk'.
    appendU32(celText, 1);
    appendU16(celText, 4);
    celText.insert(celText.end(), {'n', 'o', 'p', 'e'});
    // The tag has no user data; a cel's after it is not the tag's.
    fields.frames = {AseFrame{100, {cel(0, 0, 0, 1, 1, rgbaPixels({kRed}))}, {{0x2020, celText}}}};
    const AsepriteSprite sprite = parseAseprite(test::buildAseprite(fields), "a.aseprite");
    EXPECT_EQ(sprite.tags.at(0).userText, "");
}

TEST(AsepriteReader, ShadowAndBorderLayersAreReportedNotDrawn)
{
    AsepriteFields fields;
    fields.width = 3;
    // The role names are written with different capitals on purpose: both must be recognised
    // without regard to case.
    fields.layers = {layer("body"), layer("Shadow"), layer("BORDER")};
    // The shadow cel starts at column 1 with a pixel of alpha 1 and an empty one. Any alpha above
    // 0 marks the mask, hence 0, 1, 0. The border's blue pixel lies over the red one and must not
    // cover it.
    fields.frames = {
        AseFrame{100,
                 {cel(0, 0, 0, 1, 1, rgbaPixels({kRed})), cel(1, 1, 0, 2, 1, rgbaPixels({{0, 0, 0, 1}, kNone})),
                  cel(2, 0, 0, 1, 1, rgbaPixels({kBlue}))},
                 {}},
        // The border's only pixel is off the canvas, its other one transparent.
        AseFrame{100, {cel(2, 2, 0, 2, 1, rgbaPixels({kNone, kBlue}))}, {}},
    };
    const AsepriteSprite sprite = parseAseprite(test::buildAseprite(fields), "a.aseprite");
    EXPECT_TRUE(sprite.hasShadowLayer);
    EXPECT_TRUE(sprite.hasBorderLayer);
    const AsepriteFrame first = composeFrame(sprite, 0);
    EXPECT_EQ(rgbaOf(first), (std::vector<Rgba>{kRed, kNone, kNone}));
    EXPECT_EQ(first.shadowMask, (std::vector<std::uint8_t>{0, 1, 0}));
    EXPECT_TRUE(first.border);
    const AsepriteFrame second = composeFrame(sprite, 1);
    // A frame without a shadow cel still gets a mask of the canvas size, all zero, because the
    // sprite has a shadow layer. The mask is empty only when roles are off, as checked below.
    EXPECT_EQ(second.shadowMask, (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_FALSE(second.border);

    // Roles off: ordinary layers.
    const AsepriteFrame plain = composed(fields, 0, {.layerRoles = false});
    // The blue border pixel now covers the red one, and the faint shadow pixel is drawn with its
    // own alpha of 1.
    EXPECT_EQ(rgbaOf(plain), (std::vector<Rgba>{kBlue, {0, 0, 0, 1}, kNone}));
    EXPECT_TRUE(plain.shadowMask.empty());
    EXPECT_FALSE(plain.border);

    // A hidden role layer has no role.
    fields.layers[1].flags = 0;
    EXPECT_FALSE(parseAseprite(test::buildAseprite(fields), "a.aseprite").hasShadowLayer);
}

TEST(AsepriteReader, IndexedShadowCountsEveryIndexButTheTransparentOne)
{
    AsepriteFields fields;
    fields.depth = 8;
    fields.width = 3;
    fields.transparentIndex = 7;
    fields.layers = {layer("shadow")};
    // Of the indices 0, 7 and 9 only 7 is transparent here, so 0 marks the shadow too. The picture
    // stays wholly 7, as the shadow layer itself is not drawn.
    fields.frames = {AseFrame{100, {cel(0, 0, 0, 3, 1, {0, 7, 9})}, {}}};
    const AsepriteFrame frame = composed(fields);
    EXPECT_EQ(frame.shadowMask, (std::vector<std::uint8_t>{1, 0, 1}));
    EXPECT_EQ(std::get<Bitmap>(frame.picture).pixels, (std::vector<std::uint8_t>{7, 7, 7}));
}

TEST(AsepriteReader, LayersThatCannotBeReadAsTheyShowAreRefusedByName)
{
    const struct {
        const char* name;
        // Applied to a fresh sprite of one visible layer 'a' with a single red pixel, so a case
        // holds only its own change.
        std::function<void(AsepriteFields&)> change;
        std::string expected; // empty: read
    } cases[] = {
        {"visible tilemap layer", [](AsepriteFields& f) { f.layers = {layer("tiles", 1, 0, 2)}; },
         "a.aseprite: layer 'tiles' is a tilemap layer; tilemaps are not read (convert it to a normal layer or hide "
         "it)"},
        {"hidden tilemap layer with a tilemap cel",
         [](AsepriteFields& f) {
             f.layers = {layer("tiles", 0, 0, 2)};
             AseCel tiles = cel(0, 0, 0, 1, 1, {1, 0, 0, 0});
             // Type 3 is a tilemap cel. Its layer is hidden and never shows, so the cel must be
             // passed over and not refused.
             tiles.type = 3;
             f.frames[0].cels = {tiles};
         },
         ""},
        {"screen blending", [](AsepriteFields& f) { f.layers[0].blend = 2; },
         "a.aseprite: layer 'a' blends by screen; only normal blending is composited (set it to normal or hide it)"},
        {"screen blending of a hidden layer",
         [](AsepriteFields& f) {
             f.layers = {layer("a", 0)};
             // Blend mode 2 is screen. On a hidden layer it cannot affect the picture, so the file
             // is still read.
             f.layers[0].blend = 2;
         },
         ""},
        {"group composited on its own",
         [](AsepriteFields& f) {
             // 3 sets bit 1, layer opacities are valid, and bit 2, blend and opacity of groups are
             // valid. Only with bit 2 does the group's opacity of 100 count.
             f.flags = 3;
             f.layers = {layer("g", 1, 0, 1), layer("a", 1, 1)};
             f.layers[0].opacity = 100;
             // The group has become layer 0, so the cel moves on to layer 1; a group holds no
             // pixels of its own.
             f.frames[0].cels[0].layer = 1;
         },
         "a.aseprite: group 'g' is composited on its own (blend normal, opacity 100); only groups of normal blending "
         "at "
         "full opacity are read (hide the group or change it)"},
        {"group opacity without the header's flag for groups",
         [](AsepriteFields& f) {
             f.layers = {layer("g", 1, 0, 1), layer("a", 1, 1)};
             // The same opacity as in the case before, but without bit 2 in the header's flags it
             // has no meaning and must be ignored.
             f.layers[0].opacity = 100;
             f.frames[0].cels[0].layer = 1;
         },
         ""},
        {"indexed layer of half opacity",
         [](AsepriteFields& f) {
             // Indices cannot be blended without making colours the palette may not have, so
             // partial opacity is refused. The pixels change as well, because one 8-bit pixel
             // takes one byte where the red one took four.
             f.depth = 8;
             f.layers[0].opacity = 128;
             f.frames[0].cels[0].pixels = {1};
         },
         "a.aseprite: layer 'a' has opacity 128; an indexed sprite's layers are drawn at full opacity or not at all"},
        {"indexed cel of half opacity",
         [](AsepriteFields& f) {
             f.depth = 8;
             f.frames[0].cels[0].opacity = 128;
             f.frames[0].cels[0].pixels = {1};
         },
         "a.aseprite: frame 1: cel of layer 'a' has opacity 128; an indexed sprite's cels are drawn at full opacity or "
         "not at all"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto fields = rgbaRow(1, {layer("a")}, {cel(0, 0, 0, 1, 1, rgbaPixels({kRed}))});
        c.change(fields);
        // The file is parsed and each frame drawn, so an empty expectation means that the whole
        // sprite can be shown.
        const std::string error = readingError(test::buildAseprite(fields));
        EXPECT_EQ(error, c.expected.empty() ? "(read without error)" : c.expected);
    }
}

TEST(AsepriteReader, DamagedFilesAreRefusedNamingFrameAndByte)
{
    using test::asepriteChunkOffset;
    // One frame of one 2 x 1 RGBA cel, whose file is changed by each case.
    const auto base = [] { return rgbaRow(2, {layer("a")}, {cel(0, 0, 0, 2, 1, rgbaPixels({kRed, kBlue}))}); };
    // Overwrites two bytes in place, low byte first, as the format stores numbers. The file keeps
    // its length, so all later offsets stay valid.
    const auto put16 = [](Bytes& b, std::size_t at, std::uint16_t v) {
        b[at] = static_cast<std::uint8_t>(v);
        b[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    // Low half first, again little-endian.
    const auto put32 = [&](Bytes& b, std::size_t at, std::uint32_t v) {
        put16(b, at, static_cast<std::uint16_t>(v));
        put16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
    };
    // Changes the cel before the file is built, so the sizes of chunk, frame and file fit the new
    // contents and only the cel itself is wrong. changed() below patches finished bytes instead,
    // to make a size or count disagree with the rest.
    const auto withCel = [&](std::function<void(AseCel&)> change) {
        auto f = base();
        change(f.frames[0].cels[0]);
        return test::buildAseprite(f);
    };
    const Bytes good = test::buildAseprite(base());
    // Offsets are searched for and not written as numbers, so the expected messages follow when
    // the writer puts its chunks elsewhere. Both point to the start of a chunk; its body begins 6
    // bytes on, after a 32-bit size and a 16-bit type.
    const std::size_t celAt = asepriteChunkOffset(good, 0, 0x2005);
    const std::size_t layerAt = asepriteChunkOffset(good, 0, 0x2004);
    const auto changed = [&](std::function<void(Bytes&)> change) {
        Bytes b = good;
        change(b);
        return b;
    };
    const std::string at = "a.aseprite: frame 1, byte ";
    // From here on this string hides the helper cel(), so the cases below cannot call it.
    const std::string cel = at + std::to_string(celAt) + ": cel of layer 'a' ";
    // Header fields patched below are the magic number at byte 4, frame count at 6, width at 8,
    // height at 10 and depth at 12. The first frame starts at 128 with its size, has its magic
    // number at 132 and its 32-bit chunk count at 140. In a layer chunk's body the child level is
    // at 4, the name's length at 16 and its text at 18.
    const struct {
        const char* name;
        Bytes file;
        std::string expected;
    } cases[] = {
        {"cut in the header", Bytes(good.begin(), good.begin() + 60),
         "a.aseprite: byte 60: the file is cut short in its 128-byte header"},
        {"not an Aseprite file", changed([&](Bytes& b) { put16(b, 4, 0x1234); }),
         "a.aseprite: not an Aseprite file (no magic number 0xA5E0 at byte 4)"},
        {"cut short after the header", Bytes(good.begin(), good.end() - 5),
         "a.aseprite: byte " + std::to_string(good.size() - 5) + ": the file is cut short: its header says "
             + std::to_string(good.size()) + " bytes"},
        {"no frames", changed([&](Bytes& b) { put16(b, 6, 0); }), "a.aseprite: byte 6: the sprite has no frames"},
        {"more frames than the file holds", changed([&](Bytes& b) { put16(b, 6, 60000); }),
         "a.aseprite: byte " + std::to_string(good.size()) + ": the file is cut short: 60000 frames cannot fit in "
             + std::to_string(good.size()) + " bytes"},
        {"a second frame missing", changed([&](Bytes& b) { put16(b, 6, 2); }),
         "a.aseprite: frame 2, byte " + std::to_string(good.size()) + ": the file is cut short in the frame's header"},
        {"colour depth 24", changed([&](Bytes& b) { put16(b, 12, 24); }),
         "a.aseprite: byte 12: colour depth of 24 bits a pixel; Aseprite files have 8, 16 or 32"},
        {"empty canvas", changed([&](Bytes& b) { put16(b, 8, 0); }),
         "a.aseprite: byte 8: canvas of 0 x 1 pixels is empty"},
        {"canvas past the limits", changed([&](Bytes& b) {
             // 65535 * 65535 pixels of 4 bytes make 17179344900 bytes. That exceeds 32 bits, so
             // the size must be reckoned in a wider type for the limit to catch it.
             put16(b, 8, 65535);
             put16(b, 10, 65535);
         }),
         "a.aseprite: canvas 65535 x 65535 needs 17179344900 bytes (16.0 GiB); a picture may take at most 1073741824 "
         "(1.0 GiB)"},
        {"bad frame magic", changed([&](Bytes& b) { put16(b, 132, 0xF1FB); }),
         at + "132: no frame magic number 0xF1FA"},
        {"frame past the file", changed([&](Bytes& b) { put32(b, 128, 100000); }),
         at + "128: the file is cut short: the frame has 100000 bytes, the file " + std::to_string(good.size() - 128)
             + " more"},
        {"chunk past the frame", changed([&](Bytes& b) { put32(b, celAt, 1000); }),
         at + std::to_string(celAt) + ": chunk of 1000 bytes runs past the end of the frame"},
        {"chunk shorter than its header", changed([&](Bytes& b) { put32(b, celAt, 5); }),
         at + std::to_string(celAt) + ": chunk of 5 bytes is shorter than its header"},
        {"more chunks counted than there are", changed([&](Bytes& b) { put32(b, 140, 3); }),
         at + std::to_string(good.size()) + ": chunk 3 of 3 runs past the end of the frame"},
        {"layer name past its chunk", changed([&](Bytes& b) { put16(b, layerAt + 6 + 16, 300); }),
         at + std::to_string(layerAt + 6 + 18) + ": layer name runs past the end of its chunk"},
        {"layer at a child level with no group", changed([&](Bytes& b) { put16(b, layerAt + 6 + 4, 1); }),
         at + std::to_string(layerAt) + ": layer 'a' stands at child level 1 under no group of level 0"},
        {"cel of a layer that is not there", changed([&](Bytes& b) { put16(b, celAt + 6, 4); }),
         at + std::to_string(celAt) + ": cel of layer 4 where the sprite has 1 layer"},
        {"unknown cel type", withCel([](AseCel& c) {
             c.type = 7;
             // `stored` replaces the compressed pixels the writer would make, which lets a case
             // give a cel any bytes, here none.
             c.stored = Bytes{};
         }),
         cel + "has unknown type 7"},
        {"raw cel short of its pixels", withCel([](AseCel& c) {
             c.type = 0;
             // Two RGBA pixels need 8 bytes. A raw cel has no stream to inflate, so its length
             // alone shows the lack.
             c.pixels.resize(5);
         }),
         cel + "holds 2 x 1 pixels in 5 bytes; they need 8"},
        {"cel that does not inflate", withCel([](AseCel& c) { c.stored = Bytes{1, 2, 3, 4, 5, 6}; }),
         cel + "does not inflate: incorrect header check"},
        {"cel that inflates short", withCel([](AseCel& c) {
             // A whole and valid zlib stream, only too short: inflating succeeds, and the fault
             // appears when 3 bytes are compared with the 8 needed.
             c.stored = test::zlibCompress({1, 2, 3});
         }),
         cel + "inflates to 3 bytes, not the 2 x 1 pixels (8 bytes) it holds"},
        {"cel that inflates long", withCel([](AseCel& c) { c.stored = test::zlibCompress(Bytes(9, 1)); }),
         cel + "inflates to more than the 2 x 1 pixels (8 bytes) it holds"},
        {"cel cut inside its stream", withCel([](AseCel& c) {
             Bytes z = test::zlibCompress(Bytes(8, 1));
             // Keeps the two-byte zlib header and the start of the data, so inflating begins well
             // and then runs out of input. This must be told apart from a stream that ends
             // properly but holds too little.
             z.resize(4);
             c.stored = z;
         }),
         cel + "is cut short: its zlib stream ends after 1 of the 2 x 1 pixels (8 bytes)"},
        {"cel past what its compressed bytes can hold", withCel([](AseCel& c) {
             // These sizes call for 120000000 bytes. Deflate shrinks data by little more than 1000
             // to 1, so 4 bytes could yield only a few thousand, and the sizes alone are enough to
             // refuse the cel.
             c.width = 30000;
             c.height = 1000;
             c.stored = Bytes(4, 0);
         }),
         cel + "has 4 compressed bytes, which cannot hold 30000 x 1000 pixels"},
        {"cel past the limits", withCel([](AseCel& c) {
             // The canvas stays 2 x 1, so its own check passes and the limit has to be applied to
             // the cel as well.
             c.width = 65535;
             c.height = 65535;
         }),
         "a.aseprite: frame 1: cel of layer 'a' 65535 x 65535 needs 17179344900 bytes (16.0 GiB); a picture may "
         "take at most 1073741824 (1.0 GiB)"},
        {"linked cel to no earlier frame", withCel([](AseCel& c) {
             c.type = 1;
             // The cel is in frame 0 and so links to itself. Only links to earlier frames are
             // accepted, which rules out circles; the message calls the target frame 1.
             c.linkedFrame = 0;
         }),
         cel + "links to frame 1, not an earlier one"},
        {"tag past the last frame",
         [&] {
             auto f = base();
             // The range 0 to 1 needs two frames and the sprite has one. The expected byte is the
             // tag itself: 6 bytes of chunk header and 10 more for the tag count and reserved
             // bytes lie before it.
             f.tags = {{"walk", 0, 1, 0, 0, std::nullopt}};
             return test::buildAseprite(f);
         }(),
         at
             + std::to_string(asepriteChunkOffset(test::buildAseprite(base()), 0, 0x2005) + 6
                              + 10) // the tags chunk stands where the cel stood, before the cel
             + ": tag 'walk' runs from frame 1 to 2 of 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages are compared whole, so a wrong frame number or byte offset fails a case just as
        // a wrong reason does.
        EXPECT_EQ(readingError(c.file), c.expected);
    }
}

TEST(AsepriteReader, SmallerPixelLimitOfTheCallerIsKept)
{
    auto fields = rgbaRow(3, {layer("a")}, {cel(0, 0, 0, 3, 1, rgbaPixels({kRed, kRed, kRed}))});
    const Bytes file = test::buildAseprite(fields);
    // The canvas has 3 pixels and the caller allows 2, far below the reader's own limit.
    EXPECT_EQ(readingError(file, {.maxPixels = 2}), "a.aseprite: canvas 3 x 1 has more than 2 pixels");
    // Now the canvas passes with 1 pixel but the cel still has 3. Most of it lies off the canvas,
    // yet all of it would have to be unpacked, so the limit holds for its full size.
    fields.width = 1;
    EXPECT_EQ(readingError(test::buildAseprite(fields), {.maxPixels = 2}),
              "a.aseprite: frame 1: cel of layer 'a' 3 x 1 has more than 2 pixels");
}
