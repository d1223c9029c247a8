#include "core/file_io.h"

#include "core/ascii_text.h"
#include "core/error.h"
#include "core/system_files.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace spritel {

std::string displayPath(const std::filesystem::path& path)
{
    const auto u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

bool hasExtension(const std::filesystem::path& path, std::string_view extension)
{
    const std::string own = displayPath(path.extension());
    return equalsNoCase(own, extension);
}

std::string genericPathText(const std::filesystem::path& path)
{
    const auto u8 = path.generic_u8string();
    return std::string(u8.begin(), u8.end());
}

std::filesystem::path pathFromText(const std::string& text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

namespace {

// What a path is when it is not a regular file, for messages; null for a regular file.
const char* nonRegularKind(sys::FileKind kind)
{
    switch (kind) {
    case sys::FileKind::regular: return nullptr;
    case sys::FileKind::folder: return "a folder";
    case sys::FileKind::fifo: return "a FIFO";
    case sys::FileKind::characterDevice: return "a character device";
    case sys::FileKind::blockDevice: return "a block device";
    case sys::FileKind::socket: return "a socket";
    case sys::FileKind::other: break;
    }
    return "an unknown kind of file";
}

void refuseNonRegular(const sys::FileStatus& status, const std::string& shown)
{
    if (status.kind == sys::FileKind::folder)
        throw Error(shown + ": is a folder, not a file");
    if (const char* kind = nonRegularKind(status.kind))
        throw Error(shown + ": is " + kind + ", not a regular file");
}

// Calls readSome(bytes done so far, bytes got) until `size` bytes are read or the file ends.
template <typename ReadSome>
std::size_t readFully(std::size_t size, const std::string& shown, ReadSome readSome)
{
    std::size_t done = 0;
    while (done < size) {
        std::size_t got = 0;
        if (const int error = readSome(done, got))
            throw Error(shown + ": cannot read file: " + std::strerror(error));
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

} // namespace

InputFile::InputFile(const std::filesystem::path& path) : shown_(displayPath(path))
{
    // A FIFO or a device is refused before it is opened: opening a FIFO waits for a writer and a
    // device may act on being opened. Opening does not wait either when a FIFO has been put in
    // the file's place meanwhile; the status of what was opened refuses it.
    sys::FileStatus status;
    if (const int error = sys::statusOf(path, status))
        throw Error(shown_ + ": cannot open file: " + std::strerror(error));
    refuseNonRegular(status, shown_);
    if (const int error = sys::openForReading(path, fd_))
        throw Error(shown_ + ": cannot open file: " + std::strerror(error));
    if (const int error = sys::statusOf(fd_, status)) {
        sys::closeFile(fd_);
        throw Error(shown_ + ": cannot read file: " + std::strerror(error));
    }
    try {
        refuseNonRegular(status, shown_);
    } catch (...) {
        sys::closeFile(fd_);
        throw;
    }
    size_ = status.size;
}

InputFile::~InputFile()
{
    sys::closeFile(fd_);
}

std::size_t InputFile::read(std::uint8_t* into, std::size_t size)
{
    return readFully(size, shown_, [&](std::size_t done, std::size_t& got) {
        return sys::readSome(fd_, into + done, size - done, got);
    });
}

std::size_t InputFile::readAt(std::uint64_t offset, std::uint8_t* into, std::size_t size)
{
    return readFully(size, shown_, [&](std::size_t done, std::size_t& got) {
        return sys::readSomeAt(fd_, offset + done, into + done, size - done, got);
    });
}

Bytes readFile(const std::filesystem::path& path)
{
    return readFileStart(path, std::numeric_limits<std::uint64_t>::max());
}

Bytes readFileStart(const std::filesystem::path& path, std::uint64_t maxBytes)
{
    InputFile file(path);

    // Read to the end rather than to the size the file had: it may have changed since.
    Bytes data;
    const auto expected = std::min<std::uint64_t>(file.size(), maxBytes);
    data.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(expected, std::numeric_limits<std::size_t>::max())));
    std::uint8_t chunk[65536];
    while (data.size() < maxBytes) {
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof chunk, maxBytes - data.size()));
        const std::size_t got = file.read(chunk, wanted);
        data.insert(data.end(), chunk, chunk + got);
        if (got < wanted)
            break;
    }
    return data;
}

std::span<const std::uint8_t> readFileInto(const std::filesystem::path& path, Bytes& buffer)
{
    InputFile file(path);

    // One byte more than the size the file had tells, with no second read, that it did not grow.
    const auto expected = static_cast<std::size_t>(file.size()) + 1;
    if (buffer.size() < expected)
        buffer.resize(std::max(expected, buffer.size() * 3 / 2));
    std::size_t size = 0;
    for (;;) {
        size += file.read(buffer.data() + size, buffer.size() - size);
        if (size < buffer.size())
            break;
        buffer.resize(buffer.size() * 2); // the file grew since
    }
    return {buffer.data(), size};
}

} // namespace spritel
