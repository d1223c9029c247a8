#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace spritel {

// Temporary files are named ".NAME.spritel-tmp-PID-RANDOM" beside the file NAME they will
// replace: hidden, unmistakably this program's, and carrying the id of the process writing them,
// so that what a killed run left behind can be told from what a running one is still writing.

// The temporary name for `target` in its folder, with 12 hexadecimal digits from `randomBits`;
// NAME is cut (never inside a UTF-8 character) so that the whole fits in `longestName` bytes.
std::filesystem::path temporaryNameFor(const std::filesystem::path& target, std::uint64_t randomBits,
                                       std::size_t longestName);

// The process id a temporary name carries; nothing for a name this program does not make.
std::optional<unsigned long> temporaryFileProcess(const std::filesystem::path& name);

// The temporary files in `folder` whose process no longer runs: regular files of this user named
// as above. A file of a running process, a link, a folder or a file of another user is never
// listed. A folder that cannot be read lists nothing.
std::vector<std::filesystem::path> leftoverTemporaryFiles(const std::filesystem::path& folder);

// Removes leftoverTemporaryFiles(folder), the first time it is called for a folder in this
// process; failures are ignored (the files are only in the way of nothing).
void removeLeftoverTemporaryFilesOnce(const std::filesystem::path& folder);

} // namespace spritel
