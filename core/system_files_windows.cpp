/*
 * Carries out the same calls on Windows with two sets of functions. Descriptors are opened, read,
 * written and flushed through the C runtime, which reports in errno; moves, links, attributes and
 * process queries use Win32, and errnoFromWindows translates the errors of the file calls among
 * them. Where Windows has no counterpart, a call does nothing and reports success, or ENOSYS when
 * the caller has to flush another way. Positioned reads and writes move the one file position of
 * the descriptor for a moment, so two threads must not use the same descriptor at once.
 */
#include "core/system_files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

namespace spritel::sys {

namespace {

FileStatus statusFrom(const struct _stat64& info)
{
    FileKind kind = FileKind::other;
    switch (info.st_mode & _S_IFMT) {
    case _S_IFREG: kind = FileKind::regular; break;
    case _S_IFDIR: kind = FileKind::folder; break;
    case _S_IFCHR: kind = FileKind::characterDevice; break; // NUL, CON and the like
    case _S_IFIFO: kind = FileKind::fifo; break;
    }
    // Mode, owner and group are 0, as nothing here uses them, and `device` keeps its default of 0.
    return {kind, static_cast<std::uint64_t>(info.st_size > 0 ? info.st_size : 0), 0, 0, 0};
}

int opened(int result, int& fd)
{
    fd = result;
    return result >= 0 ? 0 : errno;
}

// The C runtime reads and writes at most UINT_MAX bytes at a time.
unsigned chunk(std::size_t size)
{
    // The runtime returns the count as an int, so a request has to stay below 2^31. With 2^30 as
    // the limit, a request for 3 GiB moves at most 1 GiB and the caller asks again for the rest.
    return static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30));
}

template <typename Call>
int transfer(Call call, std::size_t& done)
{
    const int result = call();
    if (result < 0)
        return errno;
    // Set only on success; a failed call leaves the old value.
    done = static_cast<std::size_t>(result);
    return 0;
}

// Runs `call` with the file's position at `offset` and puts the position back after, so that
// writes that append are not moved.
template <typename Call>
int transferAt(int fd, std::uint64_t offset, Call call, std::size_t& done)
{
    // Fails for something without a position, such as a pipe, before anything is read or written.
    const __int64 position = ::_telli64(fd);
    if (position < 0 || ::_lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) < 0)
        return errno;
    const int error = transfer(call, done);
    // An error of the transfer itself wins over one from putting the position back. When only the
    // latter fails, `done` is set although an error is returned.
    if (::_lseeki64(fd, position, SEEK_SET) < 0 && error == 0)
        return errno;
    return error;
}

int errnoFromWindows(DWORD error)
{
    // Several causes share one errno value: a file held open by another program gives EACCES, as
    // missing rights do. "Already exists" is not in the list and would become EIO, so addHardLink
    // and renameIfAbsent test for it first.
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    default: return EIO;
    }
}

} // namespace

int statusOf(const std::filesystem::path& path, FileStatus& status)
{
    struct _stat64 info {};
    if (::_wstat64(path.c_str(), &info) != 0)
        return errno;
    status = statusFrom(info);
    return 0;
}

int statusOf(int fd, FileStatus& status)
{
    struct _stat64 info {};
    if (::_fstat64(fd, &info) != 0)
        return errno;
    status = statusFrom(info);
    return 0;
}

int openForReading(const std::filesystem::path& path, int& fd)
{
    // Without _O_BINARY the runtime would turn CR LF into LF and take a Ctrl-Z byte for the end of
    // the file.
    return opened(::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT), fd);
}

int createNewFile(const std::filesystem::path& path, bool, int& fd)
{
    // Windows files carry no permission bits but "read-only"; the folder's rights apply.
    return opened(::_wopen(path.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                           _S_IREAD | _S_IWRITE),
                  fd);
}

int closeFile(int fd)
{
    return ::_close(fd) == 0 ? 0 : errno;
}

int readSome(int fd, std::uint8_t* into, std::size_t size, std::size_t& done)
{
    // `done` may be less than `size` even in the middle of a file, as chunk limits one call.
    return transfer([&] { return ::_read(fd, into, chunk(size)); }, done);
}

int readSomeAt(int fd, std::uint64_t offset, std::uint8_t* into, std::size_t size, std::size_t& done)
{
    return transferAt(fd, offset, [&] { return ::_read(fd, into, chunk(size)); }, done);
}

int writeSome(int fd, const std::uint8_t* from, std::size_t size, std::size_t& done)
{
    return transfer([&] { return ::_write(fd, from, chunk(size)); }, done);
}

int writeSomeAt(int fd, std::uint64_t offset, const std::uint8_t* from, std::size_t size, std::size_t& done)
{
    return transferAt(fd, offset, [&] { return ::_write(fd, from, chunk(size)); }, done);
}

// Leaving the hint out costs no durability: flushToDisk still does the flush.
void startWriteOut(int, std::uint64_t, std::uint64_t) {}

int copyOwnerAndMode(int, const FileStatus&)
{
    return 0; // the replacing file inherits the folder's rights, as the replaced one did
}

int flushToDisk(int fd)
{
    return ::_commit(fd) == 0 ? 0 : errno;
}

int flushFileSystemOf(const std::filesystem::path&)
{
    return ENOSYS; // flushing a whole volume needs an administrator's rights
}

int flushClosedFile(const std::filesystem::path& file)
{
    int fd = -1;
    // Opened for writing although nothing is written: _commit needs a handle with write access. A
    // read-only file therefore gives an error here.
    if (const int error = opened(::_wopen(file.c_str(), _O_RDWR | _O_BINARY | _O_NOINHERIT), fd))
        return error;
    // errno is read before _close can change it.
    const int committed = ::_commit(fd) == 0 ? 0 : errno;
    ::_close(fd);
    return committed;
}

int replaceFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails, as EXDEV, instead of becoming
    // a copy that others could see half done. MOVEFILE_WRITE_THROUGH is what lets flushFolder do
    // nothing, so it has to stay.
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return errnoFromWindows(::GetLastError());
}

int flushFolder(const std::filesystem::path&)
{
    return 0; // MOVEFILE_WRITE_THROUGH has made the rename last
}

std::size_t longestNameIn(const std::filesystem::path&)
{
    // The usual limit, counted in UTF-16 units. A name never has fewer bytes in UTF-8 than units
    // in UTF-16, so one cut to 255 bytes fits as well.
    return 255;
}

int linkStatusOf(const std::filesystem::path& path, FileStatus& status, bool& isLink)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return errnoFromWindows(::GetLastError());
    // Junctions and other reparse points count as links too, not just symbolic ones. They get kind
    // other and return before statusOf, which would follow them.
    isLink = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (isLink) {
        status = {FileKind::other, 0, 0, 0, 0};
        return 0;
    }
    return statusOf(path, status);
}

bool ownedByThisUser(const FileStatus&)
{
    return true; // the folder's rights decide who may remove a file
}

int addHardLink(const std::filesystem::path& existing, const std::filesystem::path& added)
{
    // CreateHardLinkW takes the new name first, the other way round from this function.
    if (::CreateHardLinkW(added.c_str(), existing.c_str(), nullptr))
        return 0;
    const DWORD error = ::GetLastError();
    return error == ERROR_ALREADY_EXISTS ? EEXIST : errnoFromWindows(error);
}

int renameIfAbsent(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` exists.
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        return 0;
    // Read at once, before another call can replace it. Both "exists" codes become EEXIST, the
    // same answer as on POSIX.
    const DWORD error = ::GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? EEXIST : errnoFromWindows(error);
}

int startProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    // _wspawnv joins its arguments into one command line: each is quoted as the C runtime reads it.
    std::vector<std::wstring> words{L"\"" + program.wstring() + L"\""};
    for (const auto& argument : arguments) {
        std::wstring quoted = L"\"";
        std::size_t slashes = 0;
        for (const wchar_t c : std::filesystem::path(argument).wstring()) {
            if (c == L'\\') {
                ++slashes;
            } else {
                quoted.append(c == L'"' ? 2 * slashes + 1 : slashes, L'\\');
                slashes = 0;
            }
            quoted += c;
        }
        quoted.append(2 * slashes, L'\\');
        words.push_back(quoted + L"\"");
    }
    // Pointers are taken only after `words` is complete, as growing it could move the strings.
    std::vector<const wchar_t*> argv;
    for (const auto& word : words)
        argv.push_back(word.c_str());
    argv.push_back(nullptr);
    // The program is passed as a plain path to start, and quoted as the first word of the command
    // line. _P_NOWAIT returns while it still runs; only -1 is a failure.
    return ::_wspawnv(_P_NOWAIT, program.c_str(), argv.data()) == -1 ? errno : 0;
}

unsigned long thisProcessId()
{
    return static_cast<unsigned long>(::GetCurrentProcessId());
}

bool processIsRunning(unsigned long id)
{
    // The limited right is granted for more processes than the full query right, among them many
    // of other users.
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    // Access denied means that the process exists, so only the invalid-parameter error counts as
    // gone. Id 0 gives that error too.
    if (!process)
        return ::GetLastError() != ERROR_INVALID_PARAMETER; // no such process
    DWORD code = 0;
    // An ended process can still be opened while someone holds a handle to it, so its exit code
    // decides. When the code cannot be read, the process counts as running.
    const bool running = !::GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}

void removeFileNow(const std::filesystem::path::value_type* path) noexcept
{
    ::_wunlink(path);
}

void onInterruptOrTerminate(void (*handler)(int))
{
    // std::signal tells the old setting only by replacing it, so an ignored signal is set first
    // and then put back to ignored.
    for (int signal : {SIGINT, SIGTERM})
        if (std::signal(signal, handler) == SIG_IGN)
            std::signal(signal, SIG_IGN);
}

void endBySignal(int signal)
{
    // The default has to be back before the raise, or the handler would be called again. The
    // signal is not blocked here, so the process ends inside raise.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace spritel::sys
