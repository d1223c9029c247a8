// Writes the seed corpora under tests/fuzz/corpus/: small pictures of every kind the readers take,
// Aseprite sprites, DEF files of every frame type, DefList texts, and build inputs (settings bytes
// + a picture).
// Run after a reader learns a new kind:  build/tests/fuzz/fuzz_make_seeds tests/fuzz/corpus
#include "compile/def_build.h"
#include "core/bitmap.h"
#include "core/frame_list.h"
#include "core/project.h"
#include "deflist/deflist.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/aseprite_writer.h"
#include "tests/support/picture_files.h"
#include "tests/support/test_support.h"

#include <cstdio>
#include <map>
#include <string>

using namespace spritel;
using namespace spritel::test;
namespace fs = std::filesystem;

namespace {

// Every third diagonal is 0 and the rest is taken modulo 12, so no value passes 11 and the picture
// also fits 4 bits and a palette of 16: (1, 0) gives 7, (2, 0) gives 14 % 12 = 2, (3, 0) gives 0.
Bitmap sample(std::int32_t w, std::int32_t h)
{
    Bitmap b(w, h);
    b.palette = greyPalette();
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            b.at(x, y) = static_cast<std::uint8_t>((x + y) % 3 == 0 ? 0 : (x * 7 + y * 3) % 12);
    return b;
}

// Header size and masks keep the defaults of BmpFields; callers that need others set them on the
// result before buildBmp.
BmpFields bmp(std::int32_t width, std::int32_t height, std::uint16_t bitCount, std::uint32_t compression,
              std::vector<PaletteEntry> palette, Bytes pixels)
{
    BmpFields f;
    f.width = width;
    f.height = height;
    f.bitCount = bitCount;
    f.compression = compression;
    f.palette = std::move(palette);
    f.pixels = std::move(pixels);
    return f;
}

PngFields png(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth, std::uint8_t colourType, Bytes samples)
{
    PngFields f;
    f.width = width;
    f.height = height;
    f.bitDepth = bitDepth;
    f.colourType = colourType;
    f.samples = std::move(samples);
    return f;
}

// The keys become file names in the corpus, and their sorted order decides which settings main
// pairs with each picture.
std::map<std::string, Bytes> pictures()
{
    const Bitmap b = sample(6, 5);
    const auto grey16 = paletteEntries(greyPalette(), 16);
    // Only the lowest bit is kept, so 7 becomes 1 and 2 becomes 0: the 1-bit and 2-bit pictures
    // below cannot hold more.
    Bitmap small = b;
    for (auto& p : small.pixels)
        p &= 1;
    std::map<std::string, Bytes> out;
    out["bmp8"] = encodeBitmap(b);
    // A negative height marks rows stored from the top down, hence false here where the bottom-up
    // pictures pass true to packRows.
    out["bmp8_topdown"] = buildBmp(bmp(6, -5, 8, 0, grey16, packRows(b, 8, 4, false)));
    out["bmp1"] = buildBmp(bmp(6, 5, 1, 0, paletteEntries(greyPalette(), 2), packRows(small, 1, 4, true)));
    BmpFields core = bmp(6, 5, 4, 0, grey16, packRows(b, 4, 4, true));
    core.infoSize = 12;
    out["bmp4_core"] = buildBmp(core);
    // 4, 7 is a run of four 7s; 0, 0 ends the row; 0, 3 copies 1, 2, 3 and needs a padding byte to
    // stay even; 0, 2 moves the position; 0, 1 ends the picture.
    out["bmp_rle8"] = buildBmp(bmp(4, 3, 8, 1, grey16, {4, 7, 0, 0, 0, 3, 1, 2, 3, 0, 1, 9, 0, 2, 1, 0, 2, 5, 0, 1}));
    // In RLE4 a run alternates the two halves of its byte, so 4, 0x12 gives 1, 2, 1, 2. The copied
    // 3, 4, 5, 6 fill two bytes and need no padding.
    out["bmp_rle4"] = buildBmp(bmp(4, 2, 4, 2, grey16, {4, 0x12, 0, 0, 0, 4, 0x34, 0x56, 0, 1}));
    // Two pixels take 6 bytes, and BMP rows are padded to a multiple of 4, hence the two zeros
    // after each row.
    out["bmp24"] = buildBmp(bmp(2, 2, 24, 0, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}));
    BmpFields alpha = bmp(2, 1, 32, 3, {}, {1, 2, 3, 128, 4, 5, 6, 255});
    alpha.infoSize = 108;
    // Pixels are little-endian: 1, 2, 3, 128 reads as 0x80030201, so these masks give red 3, green
    // 2, blue 1, alpha 128.
    alpha.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000u};
    out["bmp32_masks"] = buildBmp(alpha);
    BmpFields rgb565 = bmp(2, 1, 16, 3, {}, {0x1F, 0xF8, 0xE0, 0x07});
    rgb565.masks = {0xF800, 0x07E0, 0x001F};
    out["bmp16_565"] = buildBmp(rgb565);
    out["png8"] = indexedPng(b, 8, 16);
    out["png2_interlaced"] = indexedPng(small, 2, 4, true);
    out["png_rgba"] = encodePng(png(2, 1, 8, 6, {0, 1, 2, 3, 4, 5, 6, 7}));
    out["png_grey16"] = encodePng(png(1, 2, 16, 0, {0, 1, 2, 3}));
    return out;
}

// The folder must already hold the four bitmaps main writes, since compileDef reads the frames
// from files. Picture a stands in both groups, so sharing, switched on together with the shadow,
// meets a repeated frame.
Bytes def(int frameType, bool shadow, const fs::path& folder)
{
    Project project;
    project.folder = folder;
    project.settings.frameType = frameType;
    project.settings.defType = frameType == 3 ? 4 : 2;
    project.settings.shadow = shadow;
    project.settings.border = frameType == 0;
    // Raw frames are 32 x 32 tiles.
    const bool raw = frameType == 1 || frameType == 3;
    const std::string a = raw ? "tile_a.bmp" : "a.bmp";
    const std::string b = raw ? "tile_b.bmp" : "b.bmp";
    project.frames.setEntries({a, b, kSeparatorText, a, kSeparatorText});
    project.frames.setChecked(0, true);
    project.options.shareIdenticalRecords = shadow;
    BuildReporter silent;
    return compileDef(project, silent);
}

// Sprites of each depth that reach every chunk the reader takes: groups, hidden layers, raw,
// compressed and linked cels off the canvas's edges, z-index, role layers, both palette kinds,
// tags of every direction with user data.
std::map<std::string, Bytes> sprites()
{
    const auto pixels = [](std::size_t count, std::size_t bytesEach) {
        // A zero falls on every seventh byte; the others wrap at 256, so byte 1 is 29 and byte 9
        // is 261 - 256 = 5.
        Bytes out(count * bytesEach);
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<std::uint8_t>(i * 37 % 7 == 0 ? 0 : i * 29);
        return out;
    };
    std::map<std::string, Bytes> out;
    for (const std::uint16_t depth : {8, 16, 32}) {
        const std::size_t bytesEach = depth / 8;
        AsepriteFields f;
        f.width = 6;
        f.height = 5;
        f.depth = depth;
        f.transparentIndex = depth == 8 ? 3 : 0;
        f.palette = {{1, 2, 3, 0}, {40, 50, 60, 0}, {200, 100, 0, 0}, {9, 9, 9, 0}};
        f.oldPalette = {{7, 7, 7, 0}};
        // A cel names its layer by position in this list, so inserting a layer means renumbering
        // the cels below. Flag 1 is visible and 8 background; the two layers at level 1 are
        // children of the group.
        f.layers = {AseLayer{"back", 1 | 8, 0, 0, 0, 255}, AseLayer{"group", 1, 1, 0, 0, 255},
                    AseLayer{"body", 1, 0, 1, 0, 255},     AseLayer{"hidden", 0, 0, 1, 0, 255},
                    AseLayer{"shadow", 1, 0, 0, 0, 255},   AseLayer{"Border", 1, 0, 0, 0, 255}};
        AseCel back{0, 0, 0, 255, 0, 0, 6, 5, pixels(30, bytesEach), 0, std::nullopt};
        // Four by six pixels at (-2, 1) on a 6 x 5 canvas: this cel runs over the left and bottom
        // edges, while border at (5, -1) runs over the right and top ones.
        AseCel body{2, -2, 1, 255, 2, 1, 4, 6, pixels(24, bytesEach), 0, std::nullopt};
        AseCel hidden{3, 1, 1, 255, 2, 0, 2, 2, pixels(4, bytesEach), 0, std::nullopt};
        AseCel shadow{4, 3, 3, 255, 2, 0, 4, 3, pixels(12, bytesEach), 0, std::nullopt};
        AseCel border{5, 5, -1, 255, 2, 0, 2, 2, pixels(4, bytesEach), 0, std::nullopt};
        // It carries no pixels and points at frame 0, so that frame must keep a cel on layer 2.
        AseCel linked{2, 0, 0, 255, 1, -1, 0, 0, {}, 0, std::nullopt};
        f.frames = {AseFrame{100, {back, body, hidden, shadow, border}, {}}, AseFrame{0, {back, linked}, {}},
                    AseFrame{80, {linked, border}, {}}};
        f.tags = {{"walk", 0, 2, 0, 0, "group 0"},
                  {"back", 1, 2, 1, 0, std::nullopt},
                  {"swing", 0, 2, 2, 3, "x"},
                  {"swing back", 0, 1, 3, 0, std::nullopt}};
        out["sprite-" + std::to_string(depth) + "-bits"] = buildAseprite(f);
    }
    return out;
}

// A seed of the same name is overwritten; files under names no longer produced stay in the corpus.
void save(const fs::path& folder, const std::string& name, std::span<const std::uint8_t> data)
{
    fs::create_directories(folder);
    fuzz::writeBytes(folder / name, data);
}

void saveText(const fs::path& folder, const std::string& name, const std::string& text)
{
    save(folder, name, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path corpus = argv[1];
    const auto all = pictures();
    for (const auto& [name, bytes] : all)
        save(corpus / "picture", name, bytes);

    for (const auto& [name, bytes] : sprites())
        save(corpus / "aseprite", name, bytes);

    // Settings bytes of fuzz_build: frame type, DEF type, flags, canvas width and height, X and
    // Y offsets, creature type.
    const std::vector<std::array<std::uint8_t, 8>> settings{
        {1, 2, 0, 0, 0, 32, 32, 0}, {2, 4, 0x7F, 10, 12, 30, 36, 15}, {3, 0, 0x05, 40, 40, 0, 0, 3},
        {4, 9, 0x99, 4, 4, 40, 20, 8}};
    std::size_t k = 0;
    // The four settings are dealt out in turn by sorted name, so a new picture shifts the pairs
    // after it. In the second setting, 0x7F sets every flag but bit 7, 10 and 12 give a canvas of
    // 11 x 13, and 30 and 36 give offsets of -2 and 4.
    for (const auto& [name, bytes] : all) {
        Bytes input(settings[k % settings.size()].begin(), settings[k % settings.size()].end());
        input.insert(input.end(), bytes.begin(), bytes.end());
        save(corpus / "build", name, input);
        ++k;
    }

    // Has to outlive the loop below, whose builds read these bitmaps. The two tiles hold the same
    // pixels, because sample depends on the size alone.
    fuzz::TempFolder folder;
    writeBitmap(folder.path() / "a.bmp", sample(9, 7));
    writeBitmap(folder.path() / "b.bmp", sample(5, 11));
    writeBitmap(folder.path() / "tile_a.bmp", sample(32, 32));
    writeBitmap(folder.path() / "tile_b.bmp", sample(32, 32));
    for (const int type : {0, 1, 2, 3})
        for (const bool shadow : {false, true}) {
            const std::string name = "type" + std::to_string(type) + (shadow ? "_shadow" : "");
            const Bytes bytes = def(type, shadow, folder.path());
            save(corpus / "def", name, bytes);
            // Both fuzz targets take a whole DEF file as input, so one build seeds both.
            save(corpus / "extract", name, bytes);
        }

    FrameList list;
    list.setEntries({"a.bmp", "b.bmp", kSeparatorText, "c.png", kSeparatorText});
    list.setGroupNumber(1, 7);
    BuildSettings withCanvas;
    withCanvas.fixedSize = true;
    withCanvas.width = "64";
    withCanvas.height = "48";
    withCanvas.offsetXOn = true;
    withCanvas.offsetX = "-3";
    // This seed follows the program's own formatter; the plain one is written by hand and must be
    // edited when that syntax changes.
    saveText(corpus / "deflist", "settings", formatDefList(list, withCanvas));
    saveText(corpus / "deflist", "plain", "a.bmp\r\nb.bmp +\r\n\r\nc.png\r\n+3\r\n");
    return 0;
}
