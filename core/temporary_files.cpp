/*
 * Gives temporary files names that carry the id of the process writing them, and uses that id to
 * find and remove those whose process has ended. temporaryNameFor and temporaryFileProcess are two
 * halves of one format: a dot, the target's name, the marker, the process id, a dash and the
 * random digits. leftoverTemporaryFiles reads the names in a folder back and keeps those that pass
 * its tests, and removeLeftoverTemporaryFilesOnce deletes them, once per folder in the life of the
 * process.
 */
#include "core/temporary_files.h"

#include "core/system_files.h"

#include <mutex>
#include <set>
#include <string>
#include <system_error>

namespace spritel {

namespace {

// Written and read back by this code: after a change here, files already on the disk would no
// longer be recognised.
constexpr std::u8string_view kMarker = u8".spritel-tmp-";
constexpr int kRandomDigits = 12;

bool isHexDigit(char8_t c)
{
    return (c >= u8'0' && c <= u8'9') || (c >= u8'a' && c <= u8'f');
}

// `name` cut to at most `room` bytes, never inside a UTF-8 character (its lead byte tells its
// length).
std::u8string cutWhole(std::u8string name, std::size_t room)
{
    if (name.size() <= room)
        return name;
    name.resize(room);
    // Steps back over continuation bytes to the last lead byte and drops that character if its
    // bytes are not all there. "aé" is 61 C3 A9; cut to 2 bytes it ends in C3, which needs 2 bytes
    // and has 1, so "a" remains.
    std::size_t lead = name.size();
    while (lead > 0 && (name[lead - 1] & 0xC0) == 0x80)
        --lead;
    if (lead > 0 && (name[lead - 1] & 0x80)) {
        const auto byte = static_cast<unsigned>(name[lead - 1]);
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        if (name.size() - (lead - 1) < length)
            name.resize(lead - 1);
    }
    return name;
}

} // namespace

std::filesystem::path temporaryNameFor(const std::filesystem::path& target, std::uint64_t randomBits,
                                       std::size_t longestName)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::u8string suffix(kMarker);
    for (const char c : std::to_string(sys::thisProcessId()))
        suffix += static_cast<char8_t>(c);
    suffix += u8'-';
    // Twelve digits use the low 48 bits, lowest first.
    for (int i = 0; i < kRandomDigits; ++i, randomBits >>= 4)
        suffix += static_cast<char8_t>(kDigits[randomBits & 15]);

    // The 1 is the leading dot. For process 4321 the suffix has 13 + 4 + 1 + 12 = 30 bytes, so a
    // limit of 255 leaves 224 for the target's name. With no room left that name is dropped whole.
    const std::size_t fixed = 1 + suffix.size();
    const std::size_t room = longestName > fixed ? longestName - fixed : 0;
    return target.parent_path() / (u8"." + cutWhole(target.filename().u8string(), room) + suffix);
}

std::optional<unsigned long> temporaryFileProcess(const std::filesystem::path& name)
{
    const std::u8string text = name.filename().u8string();
    if (text.size() < 2 || text.front() != u8'.')
        return std::nullopt;
    // The last marker counts, as the target's own name may hold one. A marker at 0 lacks the
    // separate dot put before the name.
    const std::size_t marker = text.rfind(kMarker);
    if (marker == std::u8string::npos || marker == 0)
        return std::nullopt;
    std::size_t at = marker + kMarker.size();
    unsigned long process = 0;
    const std::size_t digitsFrom = at;
    // Ten digits cover 4294967295, the largest 32-bit id. An eleventh stands where the dash is
    // due, and the name is refused.
    for (; at < text.size() && text[at] >= u8'0' && text[at] <= u8'9' && at - digitsFrom < 10; ++at)
        process = process * 10 + static_cast<unsigned long>(text[at] - u8'0');
    if (at == digitsFrom || at >= text.size() || text[at] != u8'-')
        return std::nullopt;
    ++at;
    if (text.size() - at != kRandomDigits)
        return std::nullopt;
    for (; at < text.size(); ++at)
        if (!isHexDigit(text[at]))
            return std::nullopt;
    return process;
}

std::vector<std::filesystem::path> leftoverTemporaryFiles(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> leftovers;
    std::error_code ec;
    // A folder that cannot be read sets `ec`, so the loop does not run and the list is empty.
    std::filesystem::directory_iterator entries(folder.empty() ? std::filesystem::path(".") : folder, ec);
    for (; !ec && entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
        const auto& path = entries->path();
        const auto process = temporaryFileProcess(path);
        // This process's own files are kept as well, as it is running. A reused id only delays the
        // removal.
        if (!process || sys::processIsRunning(*process))
            continue;
        sys::FileStatus status;
        bool isLink = false;
        // The name alone proves little, so links, folders and other users' files are left alone
        // even when it matches.
        if (sys::linkStatusOf(path, status, isLink) != 0 || isLink || status.kind != sys::FileKind::regular
            || !sys::ownedByThisUser(status))
            continue;
        leftovers.push_back(folder.empty() ? path.filename() : path);
    }
    return leftovers;
}

void removeLeftoverTemporaryFilesOnce(const std::filesystem::path& folder)
{
    static std::mutex guard;
    static std::set<std::filesystem::path> cleaned;
    // The folders as given, made absolute: one seen before is known without asking the disk
    // for each part of its path.
    static std::set<std::filesystem::path> named;
    std::error_code givenError;
    const auto given = std::filesystem::absolute(folder.empty() ? std::filesystem::path(".") : folder, givenError);
    {
        const std::lock_guard lock(guard);
        if (!givenError && named.contains(given))
            return;
    }
    // The disk is asked without the lock, so a slow folder does not hold up other threads. "out"
    // and "out/../out" differ in `named` but share one key in `cleaned`.
    std::error_code ec;
    auto key = std::filesystem::weakly_canonical(folder.empty() ? std::filesystem::path(".") : folder, ec);
    if (ec)
        key = folder;
    {
        const std::lock_guard lock(guard);
        if (!givenError)
            named.insert(given);
        // Two threads may both get this far with one folder; insert lets just one of them clean
        // it.
        if (!cleaned.insert(key).second)
            return;
    }
    for (const auto& leftover : leftoverTemporaryFiles(folder))
        sys::removeFileNow(leftover.c_str());
}

} // namespace spritel
