#include "core/output_file.h"

#include "core/same_file.h"

#include "core/error.h"
#include "core/file_io.h"
#include "core/same_file.h"
#include "core/system_files.h"
#include "core/temporary_files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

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
// While steps that must not be cut apart run, a signal is only noted, and acted on after them.
std::atomic<int> heldSections{0};
std::atomic<int> heldSignal{0};

static_assert(std::atomic<StagedNode*>::is_always_lock_free);
static_assert(std::atomic<PathChar*>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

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
    if (heldSections.load() > 0) {
        heldSignal.store(signal);
        return;
    }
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

// The file a write replaces when a file named after input data stands in the way: none may
// stand there, or (when replacing is allowed) a regular file or a link, which is replaced itself.
std::filesystem::path ownTarget(const std::filesystem::path& destination, ExistingFile existing)
{
    std::error_code ec;
    const auto type = std::filesystem::symlink_status(destination, ec).type();
    if (type == std::filesystem::file_type::not_found)
        return destination;
    if (ec)
        throw Error(displayPath(destination) + ": cannot write file: " + ec.message());
    if (existing == ExistingFile::Refuse)
        throw OutputExistsError(destination);
    if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::symlink)
        throw Error(displayPath(destination) + ": is " + kindOf(type) + ", not a regular file; it is not replaced");
    return destination;
}

std::filesystem::path targetFor(const std::filesystem::path& destination, ExistingFile existing)
{
    return existing == ExistingFile::ReplaceThroughLink ? finalTarget(destination) : ownTarget(destination, existing);
}

bool standsThere(const std::filesystem::path& file)
{
    sys::FileStatus status;
    bool isLink = false;
    return sys::linkStatusOf(file, status, isLink) == 0;
}

// SIGINT and SIGTERM wait while it lives (on any thread they arrive on), then end the process.
struct InterruptsHeld {
    InterruptsHeld() { heldSections.fetch_add(1); }
    ~InterruptsHeld()
    {
        if (heldSections.fetch_sub(1) == 1)
            if (const int signal = heldSignal.exchange(0))
                removeStagedAndReraise(signal);
    }
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;
};

std::uint64_t randomBits()
{
    static thread_local std::mt19937_64 random = [] {
        std::random_device device;
        return std::mt19937_64((static_cast<std::uint64_t>(device()) << 32) ^ device());
    }();
    return random();
}

} // namespace

// --- StagedFile -----------------------------------------------------------------------------------

OutputExistsError::OutputExistsError(const std::filesystem::path& file)
    : Error(displayPath(file) + ": already exists, and this command does not replace a file it did not make; "
            "nothing was written"),
      file_(file)
{
}

StagedFile::StagedFile(const std::filesystem::path& destination, ExistingFile existing)
    : destination_(destination), target_(targetFor(destination, existing)), existing_(existing)
{
    const std::string shown = displayPath(destination_);
    removeLeftoverTemporaryFilesOnce(folderOf(target_));
    sys::FileStatus replaced;
    // A file that replaces another is private until finish() gives it the old file's bits; a new
    // file gets what any program's new output gets.
    const bool replaces = sys::statusOf(target_, replaced) == 0;

    const std::size_t longestName = sys::longestNameIn(folderOf(target_));
    // A signal between creating the file and listing it for removal would leave it behind.
    const InterruptsHeld held;
    int error = 0;
    for (int attempt = 0; attempt < 64; ++attempt) {
        temp_ = temporaryNameFor(target_, randomBits(), longestName);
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
      oldFile_(std::move(other.oldFile_)),
      existing_(other.existing_),
      fd_(other.fd_),
      appendAt_(other.appendAt_),
      unsentFrom_(other.unsentFrom_),
      unsentTo_(other.unsentTo_),
      finished_(other.finished_),
      unflushed_(other.unflushed_),
      replacesFile_(other.replacesFile_),
      committed_(other.committed_),
      registration_(other.registration_)
{
    other.temp_.clear();
    other.oldFile_.clear();
    other.fd_ = -1;
    other.registration_ = 0;
}

StagedFile::~StagedFile()
{
    if (!temp_.empty() && !committed_)
        discard();
    forgetOldFile();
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
        noteWritten(appendAt_, written);
        appendAt_ += written;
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
        noteWritten(offset, written);
        data = data.subspan(written);
        offset += written;
    }
}

// A large output goes to the disk while the rest of it is still being made, so that the flush at
// the end waits for its last few megabytes only.
void StagedFile::noteWritten(std::uint64_t offset, std::size_t size)
{
    constexpr std::uint64_t kWritebackStep = 8 << 20;
    unsentFrom_ = std::min(unsentFrom_, offset);
    unsentTo_ = std::max(unsentTo_, offset + size);
    if (unsentTo_ - unsentFrom_ >= kWritebackStep)
        startWritingUnsent();
}

void StagedFile::startWritingUnsent()
{
    if (unsentTo_ <= unsentFrom_)
        return; // nothing written since the last time
    sys::startWriteOut(fd_, unsentFrom_, unsentTo_ - unsentFrom_);
    unsentFrom_ = UINT64_MAX;
    unsentTo_ = 0;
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

void StagedFile::closeFile(bool flush)
{
    requireOpen();
    // Only a regular file passes its bits on; a link replaced itself says nothing about them.
    sys::FileStatus replaced;
    bool isLink = false;
    if (sys::linkStatusOf(target_, replaced, isLink) == 0 && !isLink)
        if (const int error = sys::copyOwnerAndMode(fd_, replaced))
            fail("cannot set the file's permissions", error);
    if (flush) {
        if (const int error = sys::flushToDisk(fd_))
            fail("cannot write file", error);
    } else {
        startWritingUnsent(); // flushed later, with the outputs that change with it
    }
    const int fd = fd_;
    fd_ = -1;
    if (const int error = sys::closeFile(fd))
        fail("cannot write file", error);
    finished_ = true;
    unflushed_ = !flush;
}

void StagedFile::finish()
{
    closeFile(true);
}

void StagedFile::close()
{
    closeFile(false);
}

void StagedFile::commit()
{
    commitTogether(std::span(this, 1));
}

// Keeps a second name of the file about to be replaced, so that undoMove() can bring it back.
// Where the file system has no hard links, the replaced file cannot come back.
void StagedFile::keepOldFile() noexcept
{
    replacesFile_ = standsThere(target_);
    if (!replacesFile_)
        return;
    for (int attempt = 0; attempt < 16; ++attempt) {
        oldFile_ = temporaryNameFor(target_, randomBits(), sys::longestNameIn(folderOf(target_)));
        if (sys::addHardLink(target_, oldFile_) == 0)
            return;
    }
    oldFile_.clear();
}

void StagedFile::moveIntoPlace()
{
    if (!finished_)
        finish();
    const int error = existing_ == ExistingFile::ReplaceThroughLink || existing_ == ExistingFile::ReplaceItself
                          ? sys::replaceFile(temp_, target_)
                          : sys::renameIfAbsent(temp_, target_);
    if (error == EEXIST && existing_ == ExistingFile::Refuse) {
        discard();
        throw OutputExistsError(destination_);
    }
    if (error != 0)
        fail("cannot replace file", error);
    committed_ = true;
    temp_.clear();
    unregisterStaged(reinterpret_cast<StagedNode*>(static_cast<std::uintptr_t>(registration_)));
    registration_ = 0;
}

void StagedFile::undoMove() noexcept
{
    if (!oldFile_.empty()) {
        if (sys::replaceFile(oldFile_, target_) == 0)
            oldFile_.clear();
    } else if (!replacesFile_) {
        sys::removeFileNow(target_.c_str());
    }
}

void StagedFile::forgetOldFile() noexcept
{
    if (!oldFile_.empty())
        sys::removeFileNow(oldFile_.c_str());
    oldFile_.clear();
}

// Flushes the files that close() left unflushed, before any of them is renamed: one flush of
// each file system where the system has it, else file by file.
void StagedFile::flushClosed(std::span<StagedFile> files)
{
    std::vector<std::filesystem::path> flushedFolders; // their file systems flushed
    std::vector<std::uint64_t> flushedDevices;
    const auto seen = [](const auto& list, const auto& item) { return std::find(list.begin(), list.end(), item) != list.end(); };
    for (auto& file : files) {
        if (file.committed_ || !file.unflushed_)
            continue;
        const auto folder = folderOf(file.temp_);
        int error = 0;
        if (!seen(flushedFolders, folder)) {
            sys::FileStatus status;
            const bool known = sys::statusOf(folder, status) == 0 && status.device != 0;
            if (!known || !seen(flushedDevices, status.device)) {
                error = sys::flushFileSystemOf(folder);
                if (error == 0 && known)
                    flushedDevices.push_back(status.device);
            }
            if (error == 0)
                flushedFolders.push_back(folder);
        }
        if (error == ENOSYS)
            error = sys::flushClosedFile(file.temp_);
        if (error != 0)
            file.fail("cannot write file", error);
        file.unflushed_ = false;
    }
}

void commitTogether(std::span<StagedFile> files)
{
    for (auto& file : files)
        if (!file.committed_ && !file.finished_)
            file.finish();
    StagedFile::flushClosed(files);

    std::vector<StagedFile*> moved;
    std::optional<InterruptsHeld> held(std::in_place);
    try {
        for (auto& file : files) {
            if (file.committed_)
                continue;
            file.keepOldFile();
            file.moveIntoPlace();
            moved.push_back(&file);
        }
    } catch (...) {
        for (auto undo = moved.rbegin(); undo != moved.rend(); ++undo)
            (*undo)->undoMove();
        for (auto& file : files)
            file.forgetOldFile();
        throw;
    }
    for (auto& file : files)
        file.forgetOldFile();
    held.reset();

    // The renames are only on the disk once their folders are.
    std::vector<std::filesystem::path> flushed;
    for (const auto& file : files) {
        const auto folder = folderOf(file.target());
        if (std::find(flushed.begin(), flushed.end(), folder) != flushed.end())
            continue;
        flushed.push_back(folder);
        if (const int error = sys::flushFolder(folder))
            throw Error(displayPath(file.destination()) + ": written, but its folder could not be flushed to the disk: "
                        + reason(error));
    }
}

void StagedFiles::add(const std::filesystem::path& destination, ExistingFile existing,
                      std::span<const std::uint8_t> data)
{
    StagedFile& file = files_.emplace_back(destination, existing);
    file.write(data);
    file.close();
}

void StagedFiles::add(const std::filesystem::path& destination, ExistingFile existing, const std::string& text)
{
    add(destination, existing, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void StagedFiles::add(StagedFile&& file)
{
    files_.push_back(std::move(file));
}

void StagedFiles::commit()
{
    commitTogether(files_);
}

void refuseOutputThatIsInput(const CommandFile& output, std::span<const CommandFile> inputs)
{
    const SameFileTest isOutput(output.path);
    for (const auto& input : inputs)
        if (isOutput(input.path))
            throw Error(displayPath(output.path) + ": " + output.what + " would replace " + input.what
                        + "; choose another file");
}

void refuseOutputNamedAfterInput(const CommandFile& output, std::span<const CommandFile> inputs,
                                 ExistingFile existing)
{
    refuseOutputThatIsInput(output, inputs);
    std::error_code ec;
    const auto type = std::filesystem::symlink_status(output.path, ec).type();
    if (existing == ExistingFile::Refuse && type != std::filesystem::file_type::not_found
        && type != std::filesystem::file_type::none)
        throw OutputExistsError(output.path);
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
