#include "core/file_pattern.h"

#include "core/ascii_text.h"
#include "core/file_io.h"

#include <filesystem>
#include <system_error>

namespace spritel {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr std::string_view kSeparators = "/\\";
constexpr bool kFoldCase = true;
#else
constexpr std::string_view kSeparators = "/";
constexpr bool kFoldCase = false;
#endif

// The character that starts at text[at], as its code point, and its length in bytes, so that `?`
// and a set take a character of any length whole. A byte that starts no UTF-8 character stands
// for itself.
char32_t characterAt(std::string_view text, std::size_t at, std::size_t& length)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    length = 1;
    if (lead < 0xC0)
        return lead;
    while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
        ++length;
    char32_t value = lead & (0xFFu >> (length + 1));
    for (std::size_t k = 1; k < length; ++k)
        value = (value << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3Fu);
    return value;
}

// Other cases of an ASCII letter where names ignore case; otherwise the character itself.
char32_t lowerCase(char32_t c)
{
    return kFoldCase && c < 0x80 ? static_cast<char32_t>(asciiLower(static_cast<char>(c))) : c;
}

char32_t upperCase(char32_t c)
{
    return kFoldCase && c < 0x80 ? static_cast<char32_t>(asciiUpper(static_cast<char>(c))) : c;
}

// Matches the set at pattern[at] ('[') against `c`; `end` is left after its closing ']'. A '['
// with no closing ']' is no set (returns false and leaves `end` at `at`).
bool setMatches(std::string_view pattern, std::size_t at, char32_t c, std::size_t& end)
{
    const auto within = [&](char32_t low, char32_t high) {
        return (low <= c && c <= high) || (low <= lowerCase(c) && lowerCase(c) <= high)
            || (low <= upperCase(c) && upperCase(c) <= high);
    };
    std::size_t i = at + 1;
    const bool negated = i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^');
    if (negated)
        ++i;
    bool matched = false;
    for (bool first = true; i < pattern.size() && (first || pattern[i] != ']'); first = false) {
        std::size_t length = 0;
        const char32_t low = characterAt(pattern, i, length);
        i += length;
        if (i + 1 < pattern.size() && pattern[i] == '-' && pattern[i + 1] != ']') {
            const char32_t high = characterAt(pattern, i + 1, length);
            i += 1 + length;
            matched |= within(low, high);
        } else {
            matched |= within(low, low);
        }
    }
    if (i >= pattern.size()) {
        end = at;
        return false;
    }
    end = i + 1;
    return matched != negated;
}

// Matches one pattern element at pattern[p] against name[n]: how many bytes of the name it took
// (0: no match) and where the pattern goes on.
std::size_t elementMatches(std::string_view pattern, std::size_t p, std::string_view name, std::size_t n, std::size_t& next)
{
    std::size_t length = 0;
    const char32_t c = characterAt(name, n, length);
    if (pattern[p] == '?') {
        next = p + 1;
        return length;
    }
    if (pattern[p] == '[') {
        std::size_t end = p;
        const bool matched = setMatches(pattern, p, c, end);
        if (end != p) {
            next = end;
            return matched ? length : 0;
        }
    }
    next = p + 1;
    return lowerCase(static_cast<unsigned char>(pattern[p])) == lowerCase(static_cast<unsigned char>(name[n])) ? 1 : 0;
}

std::vector<std::string_view> components(std::string_view path)
{
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t end = std::min(path.find_first_of(kSeparators), path.size());
        if (end > 0)
            parts.push_back(path.substr(0, end));
        path.remove_prefix(std::min(end + 1, path.size()));
    }
    return parts;
}

void collect(const std::string& folder, const std::vector<std::string_view>& parts, std::size_t k,
             std::vector<std::string>& found)
{
    const bool last = k + 1 == parts.size();
    const auto visit = [&](const std::string& candidate) {
        std::error_code ec;
        if (last) {
            if (fs::exists(pathFromText(candidate), ec))
                found.push_back(candidate);
        } else if (fs::is_directory(pathFromText(candidate), ec)) {
            collect(candidate + "/", parts, k + 1, found);
        }
    };
    if (!hasWildcard(parts[k])) {
        visit(folder + std::string(parts[k]));
        return;
    }
    std::error_code ec;
    if (parts[k] == "**") {
        // Any depth of folders, none included; links to folders are not followed, so that a link
        // to a folder above cannot make the walk endless.
        collect(folder, parts, k + 1, found);
        for (fs::directory_iterator it(pathFromText(folder.empty() ? "." : folder), ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = displayPath(it->path().filename());
            std::error_code kind;
            if (name.front() != '.' && fs::is_directory(it->symlink_status(kind)))
                collect(folder + name + "/", parts, k, found);
        }
        return;
    }
    for (fs::directory_iterator it(pathFromText(folder.empty() ? "." : folder), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = displayPath(it->path().filename());
        if (nameMatches(parts[k], name))
            visit(folder + name);
    }
}

} // namespace

bool hasWildcard(std::string_view pattern)
{
    return pattern.find_first_of("*?[") != std::string_view::npos;
}

bool nameMatches(std::string_view pattern, std::string_view name)
{
    if (!name.empty() && name.front() == '.' && (pattern.empty() || pattern.front() != '.'))
        return false;
    // After a '*' fails further on, it takes one byte more and the rest is tried again.
    std::size_t p = 0, n = 0, star = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = ++p;
            starName = n;
            continue;
        }
        std::size_t next = p;
        if (p < pattern.size())
            if (const std::size_t taken = elementMatches(pattern, p, name, n, next)) {
                p = next;
                n += taken;
                continue;
            }
        if (star == std::string_view::npos)
            return false;
        p = star;
        n = ++starName;
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<std::string> pathsMatching(const std::string& pattern)
{
    // The fixed folder the pattern starts in, as spelt ("/", "C:\", "../art/"), then components.
    const std::size_t cut = pattern.find_last_of(kSeparators, pattern.find_first_of("*?["));
    const std::string folder = cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
    auto parts = components(std::string_view(pattern).substr(folder.size()));
    const bool everyFileBelow = !parts.empty() && parts.back() == "**"; // "art/**"
    if (everyFileBelow)
        parts.push_back("*");
    std::vector<std::string> found;
    if (!parts.empty())
        collect(folder, parts, 0, found);
    if (everyFileBelow)
        std::erase_if(found, [](const std::string& path) {
            std::error_code ec;
            return fs::is_directory(pathFromText(path), ec);
        });
    return found;
}

} // namespace spritel
