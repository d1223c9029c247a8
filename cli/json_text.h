#pragma once

#include "core/group_names.h"

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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

// The pieces of the JSON that --json prints. Values are JSON texts already (jsonString,
// jsonNumber, "null", another object); the layout is fixed, so the output is the same bytes
// from run to run.

// "key": value
std::string jsonField(std::string_view key, std::string_view value);

template <std::integral Number>
std::string jsonNumber(Number value)
{
    return std::to_string(value);
}

// "key": number
template <std::integral Number>
std::string jsonField(std::string_view key, Number value)
{
    return jsonField(key, jsonNumber(value));
}

// {"a": 1, "b": 2} and [1, 2]: on one line.
std::string jsonObject(std::initializer_list<std::string> fields);
std::string jsonInlineArray(const std::vector<std::string>& items);

// An object or array one member a line, `indent` being the indent of the line it starts on:
// "{\n<indent>  \"a\": 1,\n<indent>  \"b\": 2\n<indent>}". An empty array is "[]".
std::string jsonBlock(const std::vector<std::string>& fields, std::string_view indent = "");
std::string jsonArray(const std::vector<std::string>& items, std::string_view indent = "");

} // namespace spritel::cli
