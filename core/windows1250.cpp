/*
 * Converts text between Windows-1250 bytes and UTF-8 through one 128-entry table, indexed to find
 * a code point and searched to find a byte. Bytes below 0x80 are the same on both sides and bypass
 * the table. Towards UTF-8 each byte becomes one to three bytes. The way back cuts the text into
 * characters with utf8CharacterLength, where a length of 0 marks a byte that starts no character.
 */
#include "core/windows1250.h"

#include "core/printable_text.h"

#include <array>
#include <cstdint>

namespace spritel {

namespace {

// Code points of the bytes 0x80 to 0xFF; the lower half is ASCII.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 0x98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // 0xA0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // 0xA8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // 0xF8
};

// Appends `c` in the shortest form that holds it: U+20AC becomes E2 82 AC, the lead byte carrying
// the top four bits and the other two six bits each.
void appendUtf8(std::string& out, char32_t c)
{
    const auto put = [&](std::uint32_t b) { out += static_cast<char>(b); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xE0 | (c >> 12)); // every code point of the table is below U+10000
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

// Joins the payload bits of one character of two, three or four bytes. Nothing is checked here:
// the caller must pass a complete character, measured beforehand. C5 81 gives (0x05 << 6) | 0x01 =
// U+0141.
char32_t decodeUtf8(std::string_view character)
{
    const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(character[i])); };
    switch (character.size()) {
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    }
}

// The byte holding `c`, or 0 when the code page has none.
unsigned char byteOf(char32_t c)
{
    for (std::size_t i = 0; i < kUpperHalf.size(); ++i)
        if (kUpperHalf[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    // 0 is free to mean "none", since a match gives at least 0x80 and ASCII never gets here.
    return 0;
}

} // namespace

char32_t windows1250CodePoint(unsigned char byte)
{
    return byte < 0x80 ? char32_t(byte) : char32_t(kUpperHalf[byte - 0x80]);
}

std::string utf8FromWindows1250(std::string_view bytes)
{
    std::string text;
    // A lower bound only: each byte from 0x80 up grows to two or three.
    text.reserve(bytes.size());
    for (const char c : bytes)
        appendUtf8(text, windows1250CodePoint(static_cast<unsigned char>(c)));
    return text;
}

Windows1250Text windows1250FromUtf8(std::string_view text)
{
    Windows1250Text out;
    out.bytes.reserve(text.size());
    while (!text.empty()) {
        // Where char is signed, a byte from 0x80 up would be negative and fail the comparison
        // below without this cast.
        const auto lead = static_cast<unsigned char>(text.front());
        const std::size_t length = lead >= 0x80 ? utf8CharacterLength(text) : 0;
        if (length == 0) { // ASCII, or a byte of another encoding: kept
            out.bytes += text.front();
            // Only one byte is dropped, so a well-formed character right after a stray byte is
            // still recognised.
            text.remove_prefix(1);
            continue;
        }
        const unsigned char byte = byteOf(decodeUtf8(text.substr(0, length)));
        if (byte == 0) {
            // Noted before the "_" is appended, so the size is the position it will take. Only
            // this list tells it from an underscore already in the text.
            out.replaced.push_back(out.bytes.size());
            out.bytes += '_';
        } else {
            out.bytes += static_cast<char>(byte);
        }
        text.remove_prefix(length);
    }
    return out;
}

bool isValidUtf8(std::string_view text)
{
    while (!text.empty()) {
        const auto lead = static_cast<unsigned char>(text.front());
        // ASCII counts as length 1 here, because 0 means malformed. Empty text is valid.
        const std::size_t length = lead >= 0x80 ? utf8CharacterLength(text) : 1;
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

} // namespace spritel
