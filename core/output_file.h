#pragma once

#include "core/error.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace spritel {

// What an output does with a file already standing where it is written.
enum class ExistingFile {
    // A file the user named (-o, a depfile): replaced, through a symbolic link to its target.
    ReplaceThroughLink,
    // A file named after input data (a frame name, a picture's name): must not exist, so that
    // nothing the command did not make is lost. Refused with OutputExistsError.
    Refuse,
    // The same, when the user allowed replacing: a regular file is replaced, a symbolic link is
    // replaced itself and its target left untouched.
    ReplaceItself,
};

// A file already stands where an output would be created and may not be replaced.
class OutputExistsError : public Error {
public:
    explicit OutputExistsError(const std::filesystem::path& file);
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

// One output being written: a uniquely named temporary file (see core/temporary_files.h) beside
// the destination's real target, renamed over it only by commit(). Until then the destination keeps its content; a
// StagedFile destroyed uncommitted removes its temporary file, and so does SIGINT or SIGTERM
// once removeStagedFilesOnSignals() has been called.
//
// With ExistingFile::ReplaceThroughLink the destination may be a symbolic link (the link stays,
// its final target is replaced) or a file that does not exist yet; the other policies are
// described with ExistingFile. A folder, FIFO, device or socket is refused. Temporary files that
// killed runs left in the folder are removed (once per folder and process). The replaced file
// keeps its permission bits. Every failure throws Error naming the destination and the real
// reason ("folder is not writable", "No space left on device", ...).
class StagedFile {
public:
    explicit StagedFile(const std::filesystem::path& destination,
                        ExistingFile existing = ExistingFile::ReplaceThroughLink);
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
    // finish() without the flush, for one of many outputs that change together: commitTogether()
    // flushes all that were closed so, in one step where the system can, before it renames any.
    void close();
    // Renames the temporary file over the destination's target and flushes its folder.
    void commit();
    // commit() for outputs that change together: finishes all, flushes those only closed, then
    // renames them one after the
    // other with SIGINT and SIGTERM held back, so that a signal cannot cut between them. When a
    // rename fails, those already made are undone (a replaced file comes back, where the file
    // system has hard links to keep it by) and the error is thrown; then no destination has
    // changed.
    friend void commitTogether(std::span<StagedFile> files);

    // The path as given, for messages, and the file that commit() replaces.
    const std::filesystem::path& destination() const { return destination_; }
    const std::filesystem::path& target() const { return target_; }

private:
    void discard() noexcept;
    void moveIntoPlace();
    void keepOldFile() noexcept;
    void undoMove() noexcept;
    void forgetOldFile() noexcept;
    [[noreturn]] void fail(const char* what, int error);
    void requireOpen() const;
    void closeFile(bool flush);
    static void flushClosed(std::span<StagedFile> files);
    void noteWritten(std::uint64_t offset, std::size_t size);
    void startWritingUnsent();

    std::filesystem::path destination_;
    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::filesystem::path oldFile_; // a second name of the replaced file while a commit may be undone
    ExistingFile existing_ = ExistingFile::ReplaceThroughLink;
    int fd_ = -1;
    std::uint64_t appendAt_ = 0; // where write() appends
    // The span of the bytes written since the system was last asked to start writing them out.
    std::uint64_t unsentFrom_ = UINT64_MAX;
    std::uint64_t unsentTo_ = 0;
    bool finished_ = false;
    bool unflushed_ = false; // closed by close(): its data may not be on the disk yet
    bool replacesFile_ = false; // the commit replaced a file that was there
    bool committed_ = false;
    std::uint64_t registration_ = 0; // in the list of temporary files removed on a signal
};

void commitTogether(std::span<StagedFile> files);

// Files that change together (the pictures of one extraction or conversion, a DEF and its
// depfile): each is staged, written and closed as it is added, so that memory holds one file's
// bytes at a time and a full disk stops the group before any destination is touched; commit()
// then flushes them to the disk together (one flush of the file system where the system has it,
// rather than one a file) and puts all in place with commitTogether(), all or none. Destroyed uncommitted (an exception
// on the way), the group removes every temporary file and no destination has changed.
class StagedFiles {
public:
    explicit StagedFiles(std::size_t expected = 0) { files_.reserve(expected); }

    // Stages `destination` (see StagedFile for `existing`), writes `data` into it and finishes it.
    void add(const std::filesystem::path& destination, ExistingFile existing, std::span<const std::uint8_t> data);
    void add(const std::filesystem::path& destination, ExistingFile existing, const std::string& text);
    // A file the caller staged and wrote itself (a DEF written as its records come).
    void add(StagedFile&& file);

    std::size_t size() const { return files_.size(); }
    // Every file added, in place together; throws Error as commitTogether() does.
    void commit();
    // Removes the temporary files of every file not committed, now rather than at destruction.
    void discard() noexcept { files_.clear(); }

private:
    std::vector<StagedFile> files_;
};

// A file a command reads or writes, with how messages call it ("the DEF file it reads").
struct CommandFile {
    std::filesystem::path path;
    std::string what;
};

// No command replaces one of its own inputs: throws Error "OUTPUT: WHAT would replace INPUT;
// choose another file" when `output` is one of `inputs`.
void refuseOutputThatIsInput(const CommandFile& output, std::span<const CommandFile> inputs);

// The check made for every file named after input data before any of them is written: it is none
// of `inputs`, and unless `existing` allows replacing, nothing stands under its name
// (OutputExistsError). A name that cannot be looked at is left to the write, which names the
// real reason.
void refuseOutputNamedAfterInput(const CommandFile& output, std::span<const CommandFile> inputs,
                                 ExistingFile existing);

// Writes `data` through a StagedFile and commits it.
void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data);
void writeFileAtomically(const std::filesystem::path& path, const std::string& text);

// Installs SIGINT and SIGTERM handlers that remove every uncommitted temporary file and then let
// the signal end the process as it would have. For programs (the command line, the window).
void removeStagedFilesOnSignals();

} // namespace spritel
