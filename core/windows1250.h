#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace spritel {

// Windows-1250 (Central European), the single-byte code page in which the system the DEF format
// comes from writes frame names and text files. Our own table, so no result depends on the
// platform's converters. The five bytes the code page leaves undefined map to the C1 control of
// the same value, as Windows itself does.

// The Unicode code point of one byte.
char32_t windows1250CodePoint(unsigned char byte);

// Windows-1250 bytes as UTF-8 text.
std::string utf8FromWindows1250(std::string_view bytes);

// UTF-8 text as Windows-1250 bytes, one per character. A character the code page cannot hold
// becomes "_" (its position is kept in `replaced`); a byte that is not part of well-formed UTF-8
// (a name already written in a single-byte code page) is kept as it is.
struct Windows1250Text {
    std::string bytes;
    std::vector<std::size_t> replaced; // byte positions of the "_" that stand for lost characters
};
Windows1250Text windows1250FromUtf8(std::string_view text);

// True when the text is well-formed UTF-8 (ASCII included).
bool isValidUtf8(std::string_view text);

} // namespace spritel
