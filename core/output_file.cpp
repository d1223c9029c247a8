#include "core/output_file.h"

#include "core/error.h"
#include "core/file_io.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Every call to the operating system that outputs make lives in this file: creating, writing,
// flushing and renaming the temporary file, and removing it on a signal.

namespace spritel {

namespace {

// --- Temporary files removed on SIGINT and SIGTERM ---------------------------------------------
//
// The signal handler may run at any instruction of any thread, so it only walks a list of nodes
// and calls unlink() on C strings that were built before they were published. Nodes are never
// freed; a node whose path is null is free for the next staged file. A path string is freed by
// the thread that takes it out of its node, unless a signal has begun: then the handler may be
// reading it and the process is ending anyway.

struct StagedNode {
    std::atomic<char*> path{nullptr};
    StagedNode* next = nullptr;
};

std::atomic<StagedNode*> stagedNodes{nullptr};
std::atomic<bool> signalArrived{false};

static_assert(std::atomic<StagedNode*>::is_always_lock_free);
static_assert(std::atomic<char*>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

StagedNode* registerStaged(char* path)
{
    for (StagedNode* node = stagedNodes.load(); node; node = node->next) {
        char* expected = nullptr;
        if (node->path.compare_exchange_strong(expected, path))
            return node;
    }
    auto* node = new StagedNode;
    node->path.store(path);
    node->next = stagedNodes.load();
    while (!stagedNodes.compare_exchange_weak(node->next, node)) {
    }
    return node;
}

void unregisterStaged(StagedNode* node)
{
    char* path = node->path.exchange(nullptr);
    if (!signalArrived.load())
        delete[] path;
}

extern "C" void removeStagedAndReraise(int signal)
{
    signalArrived.store(true);
    for (StagedNode* node = stagedNodes.load(); node; node = node->next) {
        if (const char* path = node->path.load())
            ::unlink(path);
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    // Blocked until the handler returns, then it ends the process as it would have.
    ::raise(signal);
}

char* copyCString(const std::filesystem::path& path)
{
    const std::string& native = path.native();
    char* copy = new char[native.size() + 1];
    std::memcpy(copy, native.c_str(), native.size() + 1);
    return copy;
}

// --- Names and messages --------------------------------------------------------------------------

std::string reason(int error)
{
    return std::generic_category().message(error);
}

std::filesystem::path folderOf(const std::filesystem::path& file)
{
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

// The folder for messages: the current folder by its name rather than ".".
std::string folderForMessage(const std::filesystem::path& file)
{
    if (!file.parent_path().empty())
        return displayPath(file.parent_path());
    std::error_code ec;
    const auto current = std::filesystem::current_path(ec);
    return ec ? std::string(".") : displayPath(current);
}

const char* kindOf(std::filesystem::file_type type)
{
    switch (type) {
    case std::filesystem::file_type::directory: return "a folder";
    case std::filesystem::file_type::fifo: return "a FIFO";
    case std::filesystem::file_type::character: return "a character device";
    case std::filesystem::file_type::block: return "a block device";
    case std::filesystem::file_type::socket: return "a socket";
    default: return "an unknown kind of file";
    }
}

// Follows `destination` through its chain of symbolic links to the file a write replaces; that
// file may not exist yet. Refuses anything that exists and is not a regular file.
std::filesystem::path finalTarget(const std::filesystem::path& destination)
{
    const std::string shown = displayPath(destination);
    std::filesystem::path target = destination;
    for (int links = 0;; ++links) {
        std::error_code ec;
        const auto status = std::filesystem::symlink_status(target, ec);
        if (status.type() == std::filesystem::file_type::not_found)
            return target;
        if (ec)
            throw Error(shown + ": cannot write file: " + ec.message());
        if (status.type() == std::filesystem::file_type::regular)
            return target;
        if (status.type() != std::filesystem::file_type::symlink)
            throw Error(shown + ": is " + kindOf(status.type()) + ", not a regular file; choose a file to write");
        if (links == 40)
            throw Error(shown + ": cannot write file: " + reason(ELOOP));
        const auto link = std::filesystem::read_symlink(target, ec);
        if (ec)
            throw Error(shown + ": cannot write file: " + ec.message());
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
}

// "." + the target's name + ".tmp-" + 12 random hexadecimal digits, with the copied name cut so
// that the whole stays within the folder's limit on name length.
std::filesystem::path temporaryName(const std::filesystem::path& target, std::mt19937_64& random)
{
    long nameMax = ::pathconf(folderOf(target).c_str(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = 255;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::u8string suffix = u8".tmp-";
    std::uint64_t bits = random();
    for (int i = 0; i < 12; ++i, bits >>= 4)
        suffix += static_cast<char8_t>(kDigits[bits & 15]);

    std::u8string name = target.filename().u8string();
    const std::size_t fixed = 1 + suffix.size();
    const std::size_t room = static_cast<std::size_t>(nameMax) > fixed ? static_cast<std::size_t>(nameMax) - fixed : 0;
    if (name.size() > room) {
        // Cut before the last character when it no longer fits whole (a UTF-8 lead byte tells
        // the length of its character).
        name.resize(room);
        std::size_t lead = name.size();
        while (lead > 0 && (name[lead - 1] & 0xC0) == 0x80)
            --lead;
        if (lead > 0 && (name[lead - 1] & 0x80)) {
            const auto byte = static_cast<unsigned>(name[lead - 1]);
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            if (name.size() - (lead - 1) < length)
                name.resize(lead - 1);
        }
    }
    return target.parent_path() / (u8"." + name + suffix);
}

} // namespace

// --- StagedFile -----------------------------------------------------------------------------------

StagedFile::StagedFile(const std::filesystem::path& destination)
    : destination_(destination), target_(finalTarget(destination))
{
    const std::string shown = displayPath(destination_);
    struct stat existing {};
    const bool replaces = ::stat(target_.c_str(), &existing) == 0;
    // A file that replaces another is private until finish() gives it the old file's bits; a new
    // file gets what any program's new output gets, 0666 less the umask.
    const mode_t createMode = replaces ? 0600 : 0666;

    std::random_device device;
    std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
    int error = 0;
    for (int attempt = 0; attempt < 64; ++attempt) {
        temp_ = temporaryName(target_, random);
        fd_ = ::open(temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd_ >= 0)
            break;
        error = errno;
        if (error != EEXIST && error != EINTR)
            break;
    }
    if (fd_ < 0) {
        temp_.clear();
        if (error == EACCES || error == EPERM || error == EROFS)
            throw Error(shown + ": folder is not writable: " + folderForMessage(target_));
        if (error == ENOENT)
            throw Error(shown + ": folder does not exist: " + folderForMessage(target_));
        throw Error(shown + ": cannot create file: " + reason(error));
    }
    try {
        registration_ = reinterpret_cast<std::uintptr_t>(registerStaged(copyCString(temp_)));
    } catch (...) {
        discard();
        throw;
    }
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : destination_(std::move(other.destination_)),
      target_(std::move(other.target_)),
      temp_(std::move(other.temp_)),
      fd_(other.fd_),
      finished_(other.finished_),
      committed_(other.committed_),
      registration_(other.registration_)
{
    other.temp_.clear();
    other.fd_ = -1;
    other.registration_ = 0;
}

StagedFile::~StagedFile()
{
    if (!temp_.empty() && !committed_)
        discard();
}

void StagedFile::discard() noexcept
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
    if (registration_ != 0)
        unregisterStaged(reinterpret_cast<StagedNode*>(static_cast<std::uintptr_t>(registration_)));
    registration_ = 0;
}

void StagedFile::fail(const char* what, int error)
{
    discard();
    throw Error(displayPath(destination_) + ": " + what + ": " + reason(error));
}

void StagedFile::requireOpen() const
{
    if (fd_ < 0)
        throw Error(displayPath(destination_) + ": cannot write file: "
                    + (temp_.empty() ? "an earlier error ended this output" : "the file is already finished"));
}

void StagedFile::write(std::span<const std::uint8_t> data)
{
    requireOpen();
    while (!data.empty()) {
        const ssize_t written = ::write(fd_, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot write file", errno);
        }
        data = data.subspan(static_cast<std::size_t>(written));
    }
}

void StagedFile::writeAt(std::uint64_t offset, std::span<const std::uint8_t> data)
{
    requireOpen();
    while (!data.empty()) {
        const ssize_t written = ::pwrite(fd_, data.data(), data.size(), static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot write file", errno);
        }
        data = data.subspan(static_cast<std::size_t>(written));
        offset += static_cast<std::uint64_t>(written);
    }
}

void StagedFile::readAt(std::uint64_t offset, std::span<std::uint8_t> into)
{
    requireOpen();
    while (!into.empty()) {
        const ssize_t got = ::pread(fd_, into.data(), into.size(), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            fail("cannot read back the file being written", got < 0 ? errno : EIO);
        into = into.subspan(static_cast<std::size_t>(got));
        offset += static_cast<std::uint64_t>(got);
    }
}

void StagedFile::finish()
{
    requireOpen();
    struct stat replaced {};
    if (::stat(target_.c_str(), &replaced) == 0) {
        // The old owner is kept where the system lets us (as root, or a group of our own), and
        // otherwise the writer owns the file. The bits come after, as a change of owner clears
        // the set-user-ID bit.
        [[maybe_unused]] const int owned = ::fchown(fd_, replaced.st_uid, replaced.st_gid);
        if (::fchmod(fd_, replaced.st_mode & 07777) != 0)
            fail("cannot set the file's permissions", errno);
    }
    if (::fsync(fd_) != 0)
        fail("cannot write file", errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
        fail("cannot write file", errno);
    finished_ = true;
}

void StagedFile::commit()
{
    if (committed_)
        return;
    if (!finished_)
        finish();
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        fail("cannot replace file", errno);
    committed_ = true;
    temp_.clear();
    unregisterStaged(reinterpret_cast<StagedNode*>(static_cast<std::uintptr_t>(registration_)));
    registration_ = 0;

    // The rename is only on the disk once the folder is.
    const int folder = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return; // a folder we may write but not read: nothing more can be done
    const int synced = ::fsync(folder);
    const int error = errno;
    ::close(folder);
    if (synced != 0 && error != EINVAL && error != EROFS && error != ENOTSUP)
        throw Error(displayPath(destination_) + ": written, but its folder could not be flushed to the disk: "
                    + reason(error));
}

void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data)
{
    StagedFile file(path);
    file.write(data);
    file.commit();
}

void writeFileAtomically(const std::filesystem::path& path, const std::string& text)
{
    writeFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void removeStagedFilesOnSignals()
{
    static std::atomic<bool> installed{false};
    if (installed.exchange(true))
        return;
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction current {};
        ::sigaction(signal, nullptr, &current);
        if (current.sa_handler == SIG_IGN)
            continue; // a program started to ignore the signal keeps ignoring it
        struct sigaction action {};
        action.sa_handler = removeStagedAndReraise;
        sigemptyset(&action.sa_mask);
        sigaddset(&action.sa_mask, SIGINT);
        sigaddset(&action.sa_mask, SIGTERM);
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace spritel
