#pragma once

#include <string>
#include <string_view>

namespace spritel {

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
