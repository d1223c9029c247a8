#include "core/output_file.h"

#include "core/error.h"
#include "core/file_io.h"
#include "core/system_files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <system_error>

namespace spritel {

namespace {

// --- Temporary files removed on SIGINT and SIGTERM ---------------------------------------------
//
// The signal handler may run at any instruction of any thread, so it only walks a list of nodes
// and removes files named by C strings that were built before they were published. Nodes are never
// freed; a node whose path is null is free for the next staged file. A path string is freed by
// the thread that takes it out of its node, unless a signal has begun: then the handler may be
// reading it and the process is ending anyway.

using PathChar = std::filesystem::path::value_type;

struct StagedNode {
    std::atomic<PathChar*> path{nullptr};
    StagedNode* next = nullptr;
};

std::atomic<StagedNode*> stagedNodes{nullptr};
std::atomic<bool> signalArrived{false};

static_assert(std::atomic<StagedNode*>::is_always_lock_free);
static_assert(std::atomic<PathChar*>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

StagedNode* registerStaged(PathChar* path)
{
    for (StagedNode* node = stagedNodes.load(); node; node = node->next) {
        PathChar* expected = nullptr;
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
    PathChar* path = node->path.exchange(nullptr);
    if (!signalArrived.load())
        delete[] path;
}

extern "C" void removeStagedAndReraise(int signal)
{
    signalArrived.store(true);
    for (StagedNode* node = stagedNodes.load(); node; node = node->next) {
        if (const PathChar* path = node->path.load())
            sys::removeFileNow(path);
    }
    sys::endBySignal(signal);
}

PathChar* copyCString(const std::filesystem::path& path)
{
    const auto& native = path.native();
    auto* copy = new PathChar[native.size() + 1];
    std::copy(native.c_str(), native.c_str() + native.size() + 1, copy);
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
    const std::size_t nameMax = sys::longestNameIn(folderOf(target));
    static constexpr char kDigits[] = "0123456789abcdef";
    std::u8string suffix = u8".tmp-";
    std::uint64_t bits = random();
    for (int i = 0; i < 12; ++i, bits >>= 4)
        suffix += static_cast<char8_t>(kDigits[bits & 15]);

    std::u8string name = target.filename().u8string();
    const std::size_t fixed = 1 + suffix.size();
    const std::size_t room = nameMax > fixed ? nameMax - fixed : 0;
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
    sys::FileStatus existing;
    // A file that replaces another is private until finish() gives it the old file's bits; a new
    // file gets what any program's new output gets.
    const bool replaces = sys::statusOf(target_, existing) == 0;

    std::random_device device;
    std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
    int error = 0;
    for (int attempt = 0; attempt < 64; ++attempt) {
        temp_ = temporaryName(target_, random);
        error = sys::createNewFile(temp_, replaces, fd_);
        if (error != EEXIST)
            break;
    }
    if (error != 0) {
        fd_ = -1;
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
        sys::closeFile(fd_);
    fd_ = -1;
    if (!temp_.empty())
        sys::removeFileNow(temp_.c_str());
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
        std::size_t written = 0;
        if (const int error = sys::writeSome(fd_, data.data(), data.size(), written))
            fail("cannot write file", error);
        data = data.subspan(written);
    }
}

void StagedFile::writeAt(std::uint64_t offset, std::span<const std::uint8_t> data)
{
    requireOpen();
    while (!data.empty()) {
        std::size_t written = 0;
        if (const int error = sys::writeSomeAt(fd_, offset, data.data(), data.size(), written))
            fail("cannot write file", error);
        data = data.subspan(written);
        offset += written;
    }
}

void StagedFile::readAt(std::uint64_t offset, std::span<std::uint8_t> into)
{
    requireOpen();
    while (!into.empty()) {
        std::size_t got = 0;
        if (const int error = sys::readSomeAt(fd_, offset, into.data(), into.size(), got))
            fail("cannot read back the file being written", error);
        if (got == 0)
            fail("cannot read back the file being written", EIO);
        into = into.subspan(got);
        offset += got;
    }
}

void StagedFile::finish()
{
    requireOpen();
    sys::FileStatus replaced;
    if (sys::statusOf(target_, replaced) == 0)
        if (const int error = sys::copyOwnerAndMode(fd_, replaced))
            fail("cannot set the file's permissions", error);
    if (const int error = sys::flushToDisk(fd_))
        fail("cannot write file", error);
    const int fd = fd_;
    fd_ = -1;
    if (const int error = sys::closeFile(fd))
        fail("cannot write file", error);
    finished_ = true;
}

void StagedFile::commit()
{
    if (committed_)
        return;
    if (!finished_)
        finish();
    if (const int error = sys::replaceFile(temp_, target_))
        fail("cannot replace file", error);
    committed_ = true;
    temp_.clear();
    unregisterStaged(reinterpret_cast<StagedNode*>(static_cast<std::uintptr_t>(registration_)));
    registration_ = 0;

    // The rename is only on the disk once the folder is.
    if (const int error = sys::flushFolder(folderOf(target_)))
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
    if (!installed.exchange(true))
        sys::onInterruptOrTerminate(removeStagedAndReraise);
}

} // namespace spritel
