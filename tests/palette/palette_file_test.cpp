/*
 * Checks that readPaletteFile accepts JASC-PAL, GIMP, RIFF PAL and indexed BMP input, and that
 * broken input fails with a message naming the file and the spot. Small helpers build the inputs,
 * a temporary folder holds them on disk, and the reader gets only a path. Accepted files are
 * compared entry by entry with a shared list of four colours or with the picture's own palette,
 * rejected ones by a piece of the error text.
 */
#include "palette/palette_file.h"

#include "core/bytes.h"
#include "core/error.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace spritel {
namespace {

using test::TempDir;

struct Rgb {
    int red, green, blue;
};

std::filesystem::path writeFile(const TempDir& dir, const std::string& name, const Bytes& bytes)
{
    const auto path = dir / name;
    // The stream is a temporary, so it closes at the end of this statement and the bytes are
    // written out before the path goes to the reader. Opening it also empties a file of the same
    // name, which lets the loops reuse one name.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

Bytes textBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A RIFF palette with an unrelated chunk (odd-sized, so padded) before the "data" chunk.
Bytes riffPalette(const std::vector<Rgb>& colours, std::uint16_t version = 0x0300, int countDelta = 0)
{
    Bytes data;
    appendU16(data, version);
    // countDelta makes the stated count differ from the entries that follow: with four colours, 1
    // states 5 and 300 states 304.
    appendU16(data, static_cast<std::uint16_t>(static_cast<int>(colours.size()) + countDelta));
    for (const auto& c : colours)
        data.insert(data.end(), {static_cast<std::uint8_t>(c.red), static_cast<std::uint8_t>(c.green),
                                 static_cast<std::uint8_t>(c.blue), 0});
    Bytes body{'P', 'A', 'L', ' ', 'n', 'o', 't', 'e'};
    // The size field leaves out the pad byte, so a reader has to round 3 up to 4 to find "data" at
    // file byte 24.
    appendU32(body, 3);
    body.insert(body.end(), {'a', 'b', 'c', 0});
    body.insert(body.end(), {'d', 'a', 't', 'a'});
    // Four colours make 4 + 4 * 4 = 20 bytes, with the version at file byte 32 and the count at
    // byte 34; the fault cases expect these offsets.
    appendU32(body, static_cast<std::uint32_t>(data.size()));
    appendBytes(body, data);
    Bytes file{'R', 'I', 'F', 'F'};
    appendU32(file, static_cast<std::uint32_t>(body.size()));
    appendBytes(file, body);
    return file;
}

// A 24-bit BMP header of a 1 x 1 picture: enough to tell it is true colour.
Bytes trueColourBmp()
{
    Bytes out{'B', 'M'};
    // The 58 bytes are 14 of file header, 40 of info header and one row of 3 bytes padded to 4.
    appendU32(out, 58);
    appendU32(out, 0);
    appendU32(out, 54);
    appendU32(out, 40);
    appendI32(out, 1);
    appendI32(out, 1);
    appendU16(out, 1);
    appendU16(out, 24);
    out.resize(58, 0);
    return out;
}

void expectColours(const Palette& palette, const std::vector<Rgb>& colours)
{
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // Entries past the list must be black, so leftovers in the unused part of the palette fail
        // too.
        const Rgb want = i < colours.size() ? colours[i] : Rgb{0, 0, 0};
        EXPECT_EQ(palette[i], (PaletteEntry{static_cast<std::uint8_t>(want.blue), static_cast<std::uint8_t>(want.green),
                                            static_cast<std::uint8_t>(want.red), 0}))
            << "entry " << i;
    }
}

const std::vector<Rgb> kColours = {{0, 255, 255}, {255, 150, 7}, {12, 34, 56}, {255, 255, 255}};

struct KindCase {
    const char* kind;
    Bytes file;
};

TEST(PaletteFile, EachKindGivesItsColoursAndZeroBeyond)
{
    // The fourth values in the alpha case vary, yet the expected fourth byte is 0 throughout, so
    // the reader must drop them.
    const std::vector<KindCase> cases = {
        {"JASC-PAL with CR LF line ends", textBytes("JASC-PAL\r\n0100\r\n4\r\n0 255 255\r\n255 150 7\r\n12 34 56\r\n255 255 255\r\n")},
        {"JASC-PAL with alpha and a final blank line", textBytes("JASC-PAL\n0100\n4\n0 255 255 255\n255 150 7 0\n12  34\t56 9\n255 255 255 1\n\n")},
        {"GIMP palette", textBytes("GIMP Palette\nName: Test\nColumns: 16\n#\n# a comment\n  0 255 255\tCyan\n255 150   7 Orange glow\n"
                                   " 12  34  56\n\n255 255 255 White\n")},
        {"RIFF PAL", riffPalette(kColours)},
        {"JASC-PAL after a byte-order mark", textBytes("\xEF\xBB\xBFJASC-PAL\n0100\n4\n0 255 255\n255 150 7\n12 34 56\n255 255 255\n")},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The kind is told by the contents, so every case goes by the same neutral name.
        expectColours(readPaletteFile(writeFile(dir, "colours.txt", c.file)), kColours);
    }
}

TEST(PaletteFile, IndexedPictureGivesItsPalette)
{
    TempDir dir;
    auto bitmap = test::bitmapFromRows({{1, 2}, {3, 4}});
    bitmap.palette = test::greyPalette(3);
    EXPECT_EQ(readPaletteFile(dir.writeBmp("frame.bmp", bitmap)), bitmap.palette);
}

struct FaultCase {
    const char* what;
    Bytes file;
    std::string where; // expected after "<file>: "
};

TEST(PaletteFile, FaultsNameTheFileAndWhere)
{
    std::string tooMany = "GIMP Palette\n";
    for (int i = 0; i < 257; ++i)
        tooMany += "1 2 3\n";
    auto cutRiff = riffPalette(kColours);
    // The chunk still states 20 bytes, but only 17 are left.
    cutRiff.resize(cutRiff.size() - 3);
    // A count of 304 would also overrun the 20-byte chunk, so its expected message needs the limit
    // of 256 to be checked before the chunk length.
    const std::vector<FaultCase> cases = {
        {"value out of range", textBytes("JASC-PAL\n0100\n3\n1 2 3\n4 5 6\n7 256 9\n"), "line 6: colour value 256"},
        {"word instead of value", textBytes("JASC-PAL\n0100\n2\n1 2 3\n4 x 6\n"), "line 5: \"x\""},
        {"too few values", textBytes("JASC-PAL\n0100\n2\n1 2 3\n4 5\n"), "line 5:"},
        {"cut short", textBytes("JASC-PAL\n0100\n3\n1 2 3\n4 5 6\n"), "line 6: file ends after 2 of 3 colours"},
        {"more colours than counted", textBytes("JASC-PAL\n0100\n1\n1 2 3\n4 5 6\n"), "line 5:"},
        {"count over 256", textBytes("JASC-PAL\n0100\n300\n"), "line 3: 300 colours"},
        {"wrong version", textBytes("JASC-PAL\n0200\n1\n1 2 3\n"), "line 2:"},
        {"GIMP line without blue", textBytes("GIMP Palette\nName: x\n1 2 3\n4 5\n"), "line 4:"},
        {"GIMP over 256 colours", textBytes(tooMany), "line 258: more than 256 colours"},
        {"RIFF version", riffPalette(kColours, 0x0200), "byte 32: palette version"},
        {"RIFF count past its chunk", riffPalette(kColours, 0x0300, 1), "byte 24: \"data\" chunk of 20 bytes is too short"},
        {"RIFF cut short", cutRiff, "byte 24: \"data\" chunk of 20 bytes runs past the end"},
        {"RIFF count over 256", riffPalette(kColours, 0x0300, 300), "byte 34: 304 colours"},
        {"true-colour BMP", trueColourBmp(), "is a true-colour picture (24 bits per pixel) and has no palette"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = writeFile(dir, "bad.pal", c.file);
        try {
            readPaletteFile(path);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("bad.pal: " + c.where), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace spritel
