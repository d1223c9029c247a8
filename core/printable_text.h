#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace spritel {

// The length of the well-formed UTF-8 character of two to four bytes starting `text` (overlong
// forms, surrogates and code points past U+10FFFF rejected), or 0 (ASCII included).
std::size_t utf8CharacterLength(std::string_view text);

// Appends "\xNN" (two upper-case hex digits) for one byte: how any byte that must not reach a
// terminal or a report raw is shown.
void appendEscapedByte(std::string& out, unsigned char byte);

// Text from files (names, paths, DefList lines, messages that quote them) made safe to print on
// a terminal: printable ASCII and well-formed UTF-8 characters stay, while control bytes (C0,
// DEL, and the C1 characters U+0080..U+009F), which a terminal would obey, and bytes that are not
// part of well-formed UTF-8 become "\xNN". So no file can clear the screen, retitle the window or
// fake a line of output.
std::string terminalText(std::string_view text);

} // namespace spritel
