#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace spritel {

// One output being written: a uniquely named temporary file beside the destination's real
// target, renamed over it only by commit(). Until then the destination keeps its content; a
// StagedFile destroyed uncommitted removes its temporary file, and so does SIGINT or SIGTERM
// once removeStagedFilesOnSignals() has been called.
//
// The destination may be a symbolic link (the link stays, its final target is replaced) or a
// file that does not exist yet. A folder, FIFO, device or socket is refused. The replaced file
// keeps its permission bits. Every failure throws Error naming the destination and the real
// reason ("folder is not writable", "No space left on device", ...).
class StagedFile {
public:
    explicit StagedFile(const std::filesystem::path& destination);
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&&) = delete;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    // Appends bytes to the temporary file.
    void write(std::span<const std::uint8_t> data);
    // Writes bytes at `offset` of the temporary file without moving where write() appends: for
    // a header whose values are known only once the data behind it is written.
    void writeAt(std::uint64_t offset, std::span<const std::uint8_t> data);
    // Reads back bytes written before; all of `into` must have been written.
    void readAt(std::uint64_t offset, std::span<std::uint8_t> into);
    // Gives the file the permission bits of the file it replaces, flushes the data to the disk and
    // closes the temporary file; after it only commit() is left.
    // Called by commit() when not called before. Outputs that must change together are all
    // finished first, so that a full disk stops them before any of them is renamed.
    void finish();
    // Renames the temporary file over the destination's target and flushes its folder.
    void commit();

    // The path as given, for messages, and the file that commit() replaces.
    const std::filesystem::path& destination() const { return destination_; }
    const std::filesystem::path& target() const { return target_; }

private:
    void discard() noexcept;
    [[noreturn]] void fail(const char* what, int error);
    void requireOpen() const;

    std::filesystem::path destination_;
    std::filesystem::path target_;
    std::filesystem::path temp_;
    int fd_ = -1;
    bool finished_ = false;
    bool committed_ = false;
    std::uint64_t registration_ = 0; // in the list of temporary files removed on a signal
};

// Writes `data` through a StagedFile and commits it.
void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data);
void writeFileAtomically(const std::filesystem::path& path, const std::string& text);

// Installs SIGINT and SIGTERM handlers that remove every uncommitted temporary file and then let
// the signal end the process as it would have. For programs (the command line, the window).
void removeStagedFilesOnSignals();

} // namespace spritel
