/*
 * Returns a text of harmless characters untouched and quotes any other by the rules of the
 * platform it is built for.
 */
#include "core/command_word.h"

#include "core/ascii_text.h"

#include <algorithm>
#include <string_view>

namespace spritel {

namespace {

#ifdef _WIN32
constexpr std::string_view kHarmless = "._-/+:=,@\\";
#else
constexpr std::string_view kHarmless = "._-/+:=,@";
#endif

} // namespace

std::string commandWord(const std::string& text)
{
    // An empty text is quoted too, or its word would vanish from the line.
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return isAsciiLetter(c) || isAsciiDigit(c) || kHarmless.find(c) != std::string_view::npos;
    });
    if (plain)
        return text;
#ifdef _WIN32
    // Backslashes count only before a quote: there they are doubled, and the quote escaped.
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // One backslash before a quote becomes three (1 * 2 + 1); before another character it
        // stays one.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    return quoted.append(backslashes * 2, '\\') + "\"";
#else
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so they are closed and reopened around an
    // escaped one.
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
#endif
}

} // namespace spritel
