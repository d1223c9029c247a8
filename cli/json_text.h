#pragma once

#include "core/group_names.h"

#include <string>
#include <string_view>

namespace spritel::cli {

// A JSON string literal of a text that is meant as UTF-8 (paths, messages). Quotes, backslashes
// and control bytes are escaped; a byte that is not part of valid UTF-8 (a file name written in
// another encoding) becomes \u00XX of its value, so the output stays valid JSON.
std::string jsonString(std::string_view text);

// A JSON string literal of a frame name's bytes, up to the first zero byte. Names are bytes, not
// text: each byte of 0x80 or more and each control byte is written as \u00XX of its value (0xCD as
// "\u00cd"), so reading every character of the string as one byte (U+0000..U+00FF) gives the
// name's bytes back exactly.
std::string jsonNameString(const FrameNameField& name);

} // namespace spritel::cli
