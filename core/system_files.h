#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The calls to the operating system that reading and writing files need, one set for POSIX
// systems (system_files_posix.cpp) and one for Windows (system_files_windows.cpp), where paths are
// wide and there is no pread, fsync or atomic replacing rename. Everything above this speaks in
// std::filesystem paths and errno values, so messages read the same on both.
//
// Calls that can fail return 0 or an errno value; an interrupted call is retried inside.
namespace spritel::sys {

enum class FileKind { regular, folder, fifo, characterDevice, blockDevice, socket, other };

struct FileStatus {
    FileKind kind = FileKind::other;
    std::uint64_t size = 0;
    unsigned mode = 0; // permission bits
    unsigned owner = 0;
    unsigned group = 0;
    std::uint64_t device = 0; // the file system it lies on (0 where the system does not say)
};

// Follows symbolic links.
int statusOf(const std::filesystem::path& path, FileStatus& status);
int statusOf(int fd, FileStatus& status);

// Opens an existing file for reading: binary, not inherited by child processes, and without
// waiting for a writer when it has become a FIFO since it was looked at.
int openForReading(const std::filesystem::path& path, int& fd);
// Creates a file that must not exist yet, for reading and writing. A private file is readable by
// its owner only; otherwise it gets what new files get.
int createNewFile(const std::filesystem::path& path, bool privateFile, int& fd);
int closeFile(int fd);

// Read or write at most `size` bytes; `done` says how many. 0 bytes read is the end of the file.
int readSome(int fd, std::uint8_t* into, std::size_t size, std::size_t& done);
int readSomeAt(int fd, std::uint64_t offset, std::uint8_t* into, std::size_t size, std::size_t& done);
int writeSome(int fd, const std::uint8_t* from, std::size_t size, std::size_t& done);
int writeSomeAt(int fd, std::uint64_t offset, const std::uint8_t* from, std::size_t size, std::size_t& done);

// Gives an open file the owner (where the system lets us) and the permission bits of `like`.
int copyOwnerAndMode(int fd, const FileStatus& like);
int flushToDisk(int fd);
// Asks the system to start writing a range of an open file to the disk, without waiting for it:
// a hint, where the system takes one.
void startWriteOut(int fd, std::uint64_t offset, std::uint64_t size);
// Flushes to the disk, in one call, everything written on the file system that holds `folder`:
// the data of files already closed and the names in its folders. ENOSYS where the system has
// no such call.
int flushFileSystemOf(const std::filesystem::path& folder);
// Flushes a file already closed to the disk, opening it again for that.
int flushClosedFile(const std::filesystem::path& file);
// Renames `from` over `to`, replacing it in one step.
int replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Makes a rename in `folder` last: 0 where the system needs nothing or cannot do it.
int flushFolder(const std::filesystem::path& folder);
// The longest file name `folder` takes.
std::size_t longestNameIn(const std::filesystem::path& folder);

// Like statusOf, but a symbolic link is looked at itself: `isLink` says whether it is one.
int linkStatusOf(const std::filesystem::path& path, FileStatus& status, bool& isLink);
// Whether the file belongs to the user this process runs as (always true where files carry no
// owner).
bool ownedByThisUser(const FileStatus& status);

// Gives the file `existing` a second name `added`, which must not exist yet; a symbolic link gets
// a second name itself, its target untouched.
int addHardLink(const std::filesystem::path& existing, const std::filesystem::path& added);
// Renames `from` to `to` only when `to` does not exist, in one step where the system can.
int renameIfAbsent(const std::filesystem::path& from, const std::filesystem::path& to);

// This process's id, and whether a process with that id is running (true when it cannot be told).
unsigned long thisProcessId();
bool processIsRunning(unsigned long id);

// Starts `program` with `arguments` and goes on without waiting for it (nor leaving it behind
// as a zombie when it ends first). Returns 0 or the reason it could not be started.
int startProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments);

// Removes a file; safe to call from a signal handler.
void removeFileNow(const std::filesystem::path::value_type* path) noexcept;
// Calls `handler` on SIGINT and SIGTERM (where a program started to ignore one, it stays ignored).
void onInterruptOrTerminate(void (*handler)(int));
// Called by that handler: the process ends as the signal would have ended it, at the latest when
// the handler returns.
void endBySignal(int signal);

} // namespace spritel::sys
