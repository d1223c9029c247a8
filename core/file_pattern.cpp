#include "core/file_pattern.h"

#include "core/file_io.h"

#include <cctype>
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

bool sameCharacter(char a, char b)
{
    if (!kFoldCase)
        return a == b;
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// The length of the UTF-8 character that starts at `name[at]`, so that `?` takes it whole.
std::size_t characterLength(std::string_view name, std::size_t at)
{
    std::size_t length = 1;
    while (at + length < name.size() && (static_cast<unsigned char>(name[at + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

// Matches the set at pattern[at] ('[') against `c`; `end` is left after its closing ']'. A '['
// with no closing ']' is no set (returns false and leaves `end` at `at`).
bool setMatches(std::string_view pattern, std::size_t at, char c, std::size_t& end)
{
    std::size_t i = at + 1;
    const bool negated = i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^');
    if (negated)
        ++i;
    bool matched = false;
    for (bool first = true; i < pattern.size() && (first || pattern[i] != ']'); first = false) {
        if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
            const auto low = static_cast<unsigned char>(pattern[i]), high = static_cast<unsigned char>(pattern[i + 2]);
            const auto value = static_cast<unsigned char>(c);
            const auto folded = static_cast<unsigned char>(kFoldCase ? std::tolower(value) : value);
            const auto upper = static_cast<unsigned char>(kFoldCase ? std::toupper(value) : value);
            matched |= (low <= value && value <= high) || (low <= folded && folded <= high) || (low <= upper && upper <= high);
            i += 3;
        } else {
            matched |= sameCharacter(pattern[i], c);
            ++i;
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
    if (pattern[p] == '?') {
        next = p + 1;
        return characterLength(name, n);
    }
    if (pattern[p] == '[') {
        std::size_t end = p;
        const bool matched = setMatches(pattern, p, name[n], end);
        if (end != p) {
            next = end;
            return matched ? 1 : 0;
        }
    }
    next = p + 1;
    return sameCharacter(pattern[p], name[n]) ? 1 : 0;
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
    std::error_code ec;
    if (!hasWildcard(pattern))
        return fs::exists(pathFromText(pattern), ec) ? std::vector{pattern} : std::vector<std::string>{};
    // The fixed folder the pattern starts in, as spelt ("/", "C:\", "../art/"), then components.
    const std::size_t cut = pattern.find_last_of(kSeparators, pattern.find_first_of("*?["));
    const std::string folder = cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
    const auto parts = components(std::string_view(pattern).substr(folder.size()));
    std::vector<std::string> found;
    if (!parts.empty())
        collect(folder, parts, 0, found);
    return found;
}

} // namespace spritel
