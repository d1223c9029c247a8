/*
 * Builds JSON text from small pieces that callers nest by passing one result into the next call.
 * Only the two string functions escape anything; keys, values and items are copied in as they
 * stand and must be valid already. Objects and arrays, on one line or several, are all put
 * together by one joining function.
 */
#include "cli/json_text.h"

#include <cstdio>

namespace spritel::cli {

namespace {

void appendByteEscape(std::string& out, unsigned char byte)
{
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
    out += escaped;
}

// The length of the valid UTF-8 sequence at the start of `text`, 0 when there is none.
std::size_t utf8SequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The first byte is read without a length check, so the text must not be empty; jsonString
    // calls this only inside its loop, where that holds.
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t value = 0;
    // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 and above would pass U+10FFFF, so
    // none of them counts as a lead byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // E0 9F BF has the right shape but gives 0x7FF, which fits in two bytes, so it is refused.
    // Two-byte forms need no such test because their leads start at 0xC2.
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    return overlong || surrogate || value > 0x10FFFF ? 0 : length;
}

} // namespace

std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.front());
        std::size_t taken = 1;
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte < 0x20 || byte == 0x7F) {
            appendByteEscape(out, byte);
        } else if (byte < 0x80) {
            out += static_cast<char>(byte);
        } else if (const std::size_t length = utf8SequenceLength(text); length > 0) {
            out.append(text.substr(0, length));
            taken = length;
        } else {
            appendByteEscape(out, byte);
        }
        text.remove_prefix(taken);
    }
    return out + "\"";
}

std::string jsonNameString(const FrameNameField& name)
{
    std::string out = "\"";
    for (const std::uint8_t byte : name) {
        if (byte == 0)
            break;
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte < 0x20 || byte >= 0x7F) {
            appendByteEscape(out, byte);
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out + "\"";
}

std::string jsonField(std::string_view key, std::string_view value)
{
    std::string out = "\"";
    out.append(key);
    out += "\": ";
    out.append(value);
    return out;
}

namespace {

// Takes a pointer range so that an initializer list and a vector can share it. The separator goes
// before every item but the first, so none trails, and an empty range gives just the opening and
// closing text.
std::string joined(const std::string* begin, const std::string* end, std::string_view open, std::string_view between,
                   std::string_view close)
{
    std::string out(open);
    for (const std::string* item = begin; item != end; ++item) {
        if (item != begin)
            out.append(between);
        out += *item;
    }
    out.append(close);
    return out;
}

std::string lines(const std::vector<std::string>& items, std::string_view indent, char open, char close)
{
    const std::string inner = "\n" + std::string(indent) + "  ";
    return joined(items.data(), items.data() + items.size(), std::string(1, open) + inner, "," + inner,
                  "\n" + std::string(indent) + close);
}

} // namespace

std::string jsonObject(std::initializer_list<std::string> fields)
{
    return joined(fields.begin(), fields.end(), "{", ", ", "}");
}

std::string jsonInlineArray(const std::vector<std::string>& items)
{
    return joined(items.data(), items.data() + items.size(), "[", ", ", "]");
}

std::string jsonBlock(const std::vector<std::string>& fields, std::string_view indent)
{
    return lines(fields, indent, '{', '}');
}

std::string jsonArray(const std::vector<std::string>& items, std::string_view indent)
{
    // An empty list is answered here because lines() would put a blank indented line between the
    // brackets.
    return items.empty() ? "[]" : lines(items, indent, '[', ']');
}

} // namespace spritel::cli
