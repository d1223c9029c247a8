/*
 * Turns groups of file patterns, or the tags of one file, into a FrameList. For each group,
 * frameListFromGroups() has expand() resolve every pattern to sorted picture paths or to the
 * frames inside a file, appends them, closes the group with a separator and stores its number at
 * the same index. frameListFromTags() builds the same layout from groups that tagGroups() has
 * already worked out.
 */
#include "core/frame_groups.h"

#include "core/ascii_text.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/file_pattern.h"
#include "core/integer_text.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace spritel {

namespace fs = std::filesystem;

namespace {

bool isPicture(const fs::path& path)
{
    return hasExtension(path, ".bmp") || hasExtension(path, ".png");
}

bool isRegularFile(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::vector<std::string> picturesInFolder(const std::string& folder)
{
    std::vector<std::string> found;
    std::error_code ec;
    // Only the folder's own files are looked at, not its subfolders.
    for (fs::directory_iterator it(pathFromText(folder), ec), end; !ec && it != end; it.increment(ec))
        if (isPicture(it->path()) && isRegularFile(it->path()))
            found.push_back(genericPathText((pathFromText(folder) / it->path().filename()).lexically_normal()));
    // Covers both a folder that cannot be opened and a walk that breaks off midway, so a partial
    // list is never returned.
    if (ec)
        throw Error(folder + ": cannot read the folder (" + ec.message() + ")");
    return found;
}

std::vector<std::string> picturesMatching(const std::string& pattern)
{
    std::vector<std::string> found;
    // The paths keep the pattern's spelling; a folder that happens to be named "old.png" is
    // dropped here.
    for (auto& path : pathsMatching(pattern))
        if (isPicture(pathFromText(path)) && isRegularFile(pathFromText(path)))
            found.push_back(std::move(path));
    return found;
}

// The pictures one pattern stands for, in natural order; the frames inside a file in its own.
std::vector<std::string> expand(const std::string& pattern, unsigned number, const SheetCutting& cutting)
{
    const auto where = " (group " + std::to_string(number) + ")";
    std::vector<std::string> found;
    std::error_code ec;
    if (!hasWildcard(pattern)) {
        // A path that does not exist only sets `ec` and yields false, so it goes on to
        // framesInsideFile() and, if that finds nothing, to the error below.
        if (fs::is_directory(pathFromText(pattern), ec)) {
            found = picturesInFolder(pattern);
            if (found.empty())
                throw Error("folder '" + pattern + "'" + where + " holds no .bmp or .png file");
        } else if (auto frames = framesInsideFile(pattern, cutting)) {
            // Returning here skips the sort, which would disturb the file's own frame order.
            return std::move(*frames);
        } else {
            throw Error("'" + pattern + "'" + where + ": no such file or folder");
        }
    } else {
        found = picturesMatching(pattern);
        if (found.empty())
            throw Error("'" + pattern + "'" + where + " matches no .bmp or .png file");
    }
    // Neither folder walk promises an order, so the result is sorted here.
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) { return naturalLess(a, b); });
    return found;
}

} // namespace

std::uint8_t readGroupNumber(std::string_view text)
{
    const auto value = parseInteger(text);
    // The range is checked before the narrowing cast, which would turn 256 into 0. "+7" is refused
    // although 7 is in range.
    if (!value || *value < 0 || *value > 255 || text.front() == '+')
        throw std::invalid_argument("group number '" + std::string(text) + "' is not a whole number from 0 to 255");
    return static_cast<std::uint8_t>(*value);
}

FrameList frameListFromGroups(const std::vector<GroupSource>& groups, const SheetCutting& cutting)
{
    FrameList list;
    for (std::size_t k = 0; k < groups.size(); ++k) {
        for (const auto& pattern : groups[k].patterns)
            for (auto& path : expand(pattern, groups[k].number, cutting))
                list.append(std::move(path));
        // The last group gets a separator too, so groups of two and one frames give frame, frame,
        // separator, frame, separator.
        list.appendSeparator();
        list.setGroupNumber(k, groups[k].number);
    }
    return list;
}

FrameList frameListFromTags(const std::string& file, const SheetCutting& cutting)
{
    FrameList list;
    const auto groups = tagGroups(file, cutting);
    for (std::size_t k = 0; k < groups.size(); ++k) {
        for (const auto& entry : groups[k].entries)
            list.append(entry);
        list.appendSeparator();
        list.setGroupNumber(k, groups[k].number);
    }
    return list;
}

bool naturalLess(std::string_view a, std::string_view b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
            // Each run is consumed whole on its own side, so `i` and `j` may drift apart. Digits
            // are compared as text, so a long run cannot overflow: for "walk2" and "walk10", "2"
            // is shorter than "10" and goes first.
            const std::size_t si = i, sj = j;
            while (i < a.size() && isAsciiDigit(a[i]))
                ++i;
            while (j < b.size() && isAsciiDigit(b[j]))
                ++j;
            // Compare the values without leading zeros: the longer run is larger, else by digits.
            std::string_view x = a.substr(si, i - si), y = b.substr(sj, j - sj);
            // A run of zeros finds no other digit (npos), and the min() then empties it, so "0"
            // and "00" are equal in value.
            x.remove_prefix(std::min(x.find_first_not_of('0'), x.size()));
            y.remove_prefix(std::min(y.find_first_not_of('0'), y.size()));
            if (x.size() != y.size())
                return x.size() < y.size();
            if (x != y)
                return x < y;
            continue;
        }
        if (asciiLower(a[i]) != asciiLower(b[j]))
            return asciiLower(a[i]) < asciiLower(b[j]);
        ++i;
        ++j;
    }
    // One name has run out: it goes first, as "walk" before "walk1".
    if (i < a.size() || j < b.size())
        return j < b.size() && i == a.size();
    // Names equal so far may still differ in case or leading zeros; "walk02" goes before "walk2",
    // which keeps the sorted order definite.
    return a < b;
}

} // namespace spritel
