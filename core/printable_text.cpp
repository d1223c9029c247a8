/*
 * Copies printable ASCII and measured UTF-8 characters through unchanged and escapes the rest byte
 * by byte, so one bad byte never swallows the good text after it.
 */
#include "core/printable_text.h"

#include <cstdio>

namespace spritel {

namespace {

// U+0080 to U+009F encode as C2 80 to C2 9F; C2 A0, the no-break space, is already past them.
// Expects a character utf8CharacterLength has accepted.
bool isC1Control(std::string_view character)
{
    return character.size() == 2 && static_cast<unsigned char>(character[0]) == 0xC2
        && static_cast<unsigned char>(character[1]) < 0xA0;
}

} // namespace

std::size_t utf8CharacterLength(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto continuation = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    // C0 and C1 could only begin overlong forms, so they fall through to 0, as do stray
    // continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        // ED A0 80 would be the surrogate U+D800, so ED stops at 9F.
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size test must come first, as byte(1) reads unchecked.
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!continuation(i))
            return 0;
    return length;
}

void appendEscapedByte(std::string& out, unsigned char byte)
{
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    out += escaped;
}

std::string terminalText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.front());
        if (byte >= 0x20 && byte < 0x7F) {
            out += text.front();
            text.remove_prefix(1);
            continue;
        }
        const std::size_t length = byte >= 0x80 ? utf8CharacterLength(text) : 0;
        if (length == 0 || isC1Control(text.substr(0, length))) {
            // Only the lead byte goes here: for C2 85 the next turn finds 85 alone, giving
            // "\xC2\x85".
            appendEscapedByte(out, byte);
            text.remove_prefix(1);
            continue;
        }
        out.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return out;
}

} // namespace spritel
