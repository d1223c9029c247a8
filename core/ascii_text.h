#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace spritel {

// Letter case and digits of ASCII alone, whatever the locale: bytes past 0x7F (UTF-8 sequences,
// Windows-1250 letters) stay as they are and match only themselves. Windows-1250's own capitals
// are folded by extract/picture_names.cpp, which compares names as a game's file system does.

constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

inline std::string asciiLowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), asciiLower);
    return lower;
}

inline bool equalsNoCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

inline bool endsWithNoCase(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && equalsNoCase(text.substr(text.size() - tail.size()), tail);
}

// "1 frame", "3 frames": a count with its noun (English; the window's Polish plurals have forms of their own).
inline std::string counted(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace spritel
