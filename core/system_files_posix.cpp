/*
 * Carries out the file, process and signal calls on POSIX systems, mostly one system call each,
 * with its failure handed back as an errno value. Reads and writes all go through transfer, which
 * repeats an interrupted call, and status calls through statusFrom, which turns the system's
 * record into a FileStatus. A descriptor from openForReading or createNewFile is the caller's to
 * close, while the flush functions that take a path close their own. startProgram and
 * onInterruptOrTerminate change signal settings for the whole process.
 */
#include "core/system_files.h"

#include <cerrno>
#include <csignal>

#include <limits>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace spritel::sys {

namespace {

FileKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::regular;
    if (S_ISDIR(mode))
        return FileKind::folder;
    if (S_ISFIFO(mode))
        return FileKind::fifo;
    if (S_ISCHR(mode))
        return FileKind::characterDevice;
    if (S_ISBLK(mode))
        return FileKind::blockDevice;
    if (S_ISSOCK(mode))
        return FileKind::socket;
    // A symbolic link ends here too, which only linkStatusOf can meet, as stat and fstat never
    // report one.
    return FileKind::other;
}

FileStatus statusFrom(const struct stat& info)
{
    // The mask 07777 drops the file type and keeps the permission bits with set-user-ID,
    // set-group-ID and sticky, the form fchmod takes back in copyOwnerAndMode.
    return {kindOf(info.st_mode), static_cast<std::uint64_t>(info.st_size > 0 ? info.st_size : 0),
            static_cast<unsigned>(info.st_mode & 07777), static_cast<unsigned>(info.st_uid),
            static_cast<unsigned>(info.st_gid), static_cast<std::uint64_t>(info.st_dev)};
}

// Runs a read or write until it is not interrupted.
template <typename Call>
int transfer(Call call, std::size_t& done)
{
    // A short count is a success: the caller sees it in `done` and asks for the rest itself. On an
    // error `done` keeps its old value.
    for (;;) {
        const ssize_t result = call();
        if (result >= 0) {
            done = static_cast<std::size_t>(result);
            return 0;
        }
        if (errno != EINTR)
            return errno;
    }
}

int opened(int result, int& fd)
{
    // On failure `fd` becomes -1. Nothing here touches errno, so createNewFile can still read it
    // after this returns.
    fd = result;
    return result >= 0 ? 0 : errno;
}

} // namespace

int statusOf(const std::filesystem::path& path, FileStatus& status)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno;
    status = statusFrom(info);
    return 0;
}

int statusOf(int fd, FileStatus& status)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return errno;
    status = statusFrom(info);
    return 0;
}

int openForReading(const std::filesystem::path& path, int& fd)
{
    // O_NONBLOCK stays on the descriptor: a later read from a FIFO whose writer has sent nothing
    // yet gives EAGAIN instead of waiting.
    return opened(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK), fd);
}

int createNewFile(const std::filesystem::path& path, bool privateFile, int& fd)
{
    for (;;) {
        // O_EXCL makes the test and the creation one step, and refuses a symbolic link at `path`
        // even when its target is missing. The umask still takes bits away from 0666.
        if (opened(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, privateFile ? 0600 : 0666), fd) == 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

int closeFile(int fd)
{
    // Linux has freed the descriptor even when close reports EINTR. A second close could hit a
    // descriptor another thread has just been given, so the interruption counts as closed.
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

int readSome(int fd, std::uint8_t* into, std::size_t size, std::size_t& done)
{
    return transfer([&] { return ::read(fd, into, size); }, done);
}

int readSomeAt(int fd, std::uint64_t offset, std::uint8_t* into, std::size_t size, std::size_t& done)
{
    // pread leaves the file position alone, so it does not disturb readSome or writeSome on the
    // same descriptor.
    return transfer([&] { return ::pread(fd, into, size, static_cast<off_t>(offset)); }, done);
}

int writeSome(int fd, const std::uint8_t* from, std::size_t size, std::size_t& done)
{
    return transfer([&] { return ::write(fd, from, size); }, done);
}

int writeSomeAt(int fd, std::uint64_t offset, const std::uint8_t* from, std::size_t size, std::size_t& done)
{
    return transfer([&] { return ::pwrite(fd, from, size, static_cast<off_t>(offset)); }, done);
}

int copyOwnerAndMode(int fd, const FileStatus& like)
{
    // The old owner is kept where the system lets us (as root, or a group of our own), and
    // otherwise the writer owns the file. The bits come after, as a change of owner clears the
    // set-user-ID bit.
    [[maybe_unused]] const int owned = ::fchown(fd, like.owner, like.group);
    return ::fchmod(fd, like.mode) == 0 ? 0 : errno;
}

int flushToDisk(int fd)
{
    return ::fsync(fd) == 0 ? 0 : errno;
}

void startWriteOut([[maybe_unused]] int fd, [[maybe_unused]] std::uint64_t offset, [[maybe_unused]] std::uint64_t size)
{
#ifdef __linux__
    ::sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
#endif
}

int flushFileSystemOf(const std::filesystem::path& folder)
{
#ifdef __linux__
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES ? ENOSYS : errno; // a folder we may write but not read: file by file
    const int synced = ::syncfs(fd);
    // Kept before the close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    return synced == 0 ? 0 : error;
#else
    (void)folder;
    return ENOSYS;
#endif
}

int flushClosedFile(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno;
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    return synced == 0 ? 0 : error;
}

int replaceFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int flushFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0; // a folder we may write but not read: nothing more can be done
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    // EINVAL, EROFS and ENOTSUP come from file systems that cannot flush a folder, so they count
    // as done; a real failure such as EIO is passed on.
    return synced == 0 || error == EINVAL || error == EROFS || error == ENOTSUP ? 0 : error;
}

std::size_t longestNameIn(const std::filesystem::path& folder)
{
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    // pathconf gives -1 both for an error and for no limit; 255 is the usual limit and stands in
    // for either.
    return longest > 0 ? static_cast<std::size_t>(longest) : 255;
}

int linkStatusOf(const std::filesystem::path& path, FileStatus& status, bool& isLink)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return errno;
    status = statusFrom(info);
    // For a link, `status` describes the link itself: kind other, and its own owner.
    isLink = S_ISLNK(info.st_mode);
    return 0;
}

bool ownedByThisUser(const FileStatus& status)
{
    // The effective user id is the one file permissions are checked against.
    return status.owner == static_cast<unsigned>(::geteuid());
}

int addHardLink(const std::filesystem::path& existing, const std::filesystem::path& added)
{
    // Without AT_SYMLINK_FOLLOW a link gets the new name, not its target.
    return ::linkat(AT_FDCWD, existing.c_str(), AT_FDCWD, added.c_str(), 0) == 0 ? 0 : errno;
}

int renameIfAbsent(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // A second name fails when `to` exists; the first is then removed. File systems without hard
    // links get a check before the rename.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    const int error = errno;
    // These errors mean that a hard link cannot be made here, so the fallback is tried. Others,
    // EEXIST among them, are the answer itself.
    if (error != EPERM && error != ENOTSUP && error != EOPNOTSUPP && error != EMLINK)
        return error;
    struct stat info {};
    // lstat, so that a symbolic link whose target is missing still counts as an existing `to`.
    if (::lstat(to.c_str(), &info) == 0)
        return EEXIST;
    return replaceFile(from, to);
}

int startProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers go into the strings of `words`, so they are taken only once it is complete:
    // growing it later could move the strings.
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    ::signal(SIGCHLD, SIG_IGN); // ended children are not kept as zombies for us to wait for
    // Ignoring SIGCHLD holds for the whole process: a later waitpid in it would get no exit
    // status. posix_spawn returns its error directly rather than in errno.
    pid_t child = 0;
    return ::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
}

unsigned long thisProcessId()
{
    return static_cast<unsigned long>(::getpid());
}

bool processIsRunning(unsigned long id)
{
    // kill gives 0 and negative numbers another meaning, a group of processes, so 0 and ids that
    // would turn negative in pid_t never reach it.
    if (id == 0 || id > static_cast<unsigned long>(std::numeric_limits<pid_t>::max()))
        return false;
    // Signal 0 only checks and sends nothing. EPERM means that the process exists but belongs to
    // someone else, so only ESRCH counts as gone.
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
}

void removeFileNow(const std::filesystem::path::value_type* path) noexcept
{
    ::unlink(path);
}

void onInterruptOrTerminate(void (*handler)(int))
{
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction current {};
        ::sigaction(signal, nullptr, &current);
        if (current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = handler;
        // Both signals are blocked while the handler runs, so the second cannot break into the
        // handling of the first. With no SA_RESTART, blocking calls may return EINTR, which
        // transfer repeats.
        sigemptyset(&action.sa_mask);
        sigaddset(&action.sa_mask, SIGINT);
        sigaddset(&action.sa_mask, SIGTERM);
        ::sigaction(signal, &action, nullptr);
    }
}

void endBySignal(int signal)
{
    // Ending by the signal, not by exit, lets the parent see the cause: a shell reports 130 for
    // SIGINT, 128 + 2.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    // Blocked until the handler returns, then it ends the process as it would have.
    ::raise(signal);
}

} // namespace spritel::sys
