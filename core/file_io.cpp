#include "core/file_io.h"

#include "core/error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace spritel {

std::string displayPath(const std::filesystem::path& path)
{
    const auto u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

std::filesystem::path pathFromText(const std::string& text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

Bytes readFile(const std::filesystem::path& path)
{
    return readFileStart(path, std::numeric_limits<std::uint64_t>::max());
}

namespace {

// What a path is when it is not a regular file, for messages; null for a regular file.
const char* nonRegularKind(mode_t mode)
{
    if (S_ISREG(mode))
        return nullptr;
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "an unknown kind of file";
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { if (fd_ >= 0) ::close(fd_); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
private:
    int fd_;
};

} // namespace

namespace {

// Opens a regular file for reading; its status is left in `info`.
int openRegularFile(const std::filesystem::path& path, const std::string& shown, struct stat& info)
{
    const auto refuse = [&](const struct stat& status) {
        if (S_ISDIR(status.st_mode))
            throw Error(shown + ": is a folder, not a file");
        if (const char* kind = nonRegularKind(status.st_mode))
            throw Error(shown + ": is " + kind + ", not a regular file");
    };

    // A FIFO or a device is refused before it is opened: opening a FIFO waits for a writer and a
    // device may act on being opened. O_NONBLOCK keeps a FIFO put in the file's place meanwhile
    // from blocking; fstat() then refuses it.
    if (::stat(path.c_str(), &info) != 0)
        throw Error(shown + ": cannot open file: " + std::strerror(errno));
    refuse(info);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw Error(shown + ": cannot open file: " + std::strerror(errno));
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        throw Error(shown + ": cannot read file: " + std::strerror(error));
    }
    try {
        refuse(info);
    } catch (...) {
        ::close(fd);
        throw;
    }
    return fd;
}

// Reads up to `size` bytes into `into`; fewer only at the end of the file.
std::size_t readUpTo(int fd, std::uint8_t* into, std::size_t size, const std::string& shown)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, into + done, size - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw Error(shown + ": cannot read file: " + std::strerror(errno));
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

} // namespace

Bytes readFileStart(const std::filesystem::path& path, std::uint64_t maxBytes)
{
    const std::string shown = displayPath(path);
    struct stat info {};
    const FileDescriptor file(openRegularFile(path, shown, info));

    // Read to the end rather than to the size the file had: it may have changed since.
    Bytes data;
    const auto expected = std::min<std::uint64_t>(static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0)), maxBytes);
    data.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(expected, std::numeric_limits<std::size_t>::max())));
    std::uint8_t chunk[65536];
    while (data.size() < maxBytes) {
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof chunk, maxBytes - data.size()));
        const std::size_t got = readUpTo(file.get(), chunk, wanted, shown);
        data.insert(data.end(), chunk, chunk + got);
        if (got < wanted)
            break;
    }
    return data;
}

std::span<const std::uint8_t> readFileInto(const std::filesystem::path& path, Bytes& buffer)
{
    const std::string shown = displayPath(path);
    struct stat info {};
    const FileDescriptor file(openRegularFile(path, shown, info));

    // One byte more than the size the file had tells, with no second read, that it did not grow.
    const auto expected = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 1;
    if (buffer.size() < expected)
        buffer.resize(std::max(expected, buffer.size() * 3 / 2));
    std::size_t size = 0;
    for (;;) {
        size += readUpTo(file.get(), buffer.data() + size, buffer.size() - size, shown);
        if (size < buffer.size())
            break;
        buffer.resize(buffer.size() * 2); // the file grew since
    }
    return {buffer.data(), size};
}

} // namespace spritel
