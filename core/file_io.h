#pragma once

#include "core/bytes.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace spritel {

// Reads a whole regular file. A folder, FIFO, device or socket is refused before it is opened (a
// FIFO would wait for a writer). Throws Error naming the file and the reason the system gave.
Bytes readFile(const std::filesystem::path& path);

// The first `maxBytes` bytes of a file (all of it when shorter), with readFile's errors.
Bytes readFileStart(const std::filesystem::path& path, std::uint64_t maxBytes);

// Reads a whole file, as readFile does, into `buffer`, which only grows: a buffer kept from file
// to file is neither allocated nor cleared again. Returns the file's bytes, the buffer's start.
std::span<const std::uint8_t> readFileInto(const std::filesystem::path& path, Bytes& buffer);

// A regular file open for reading, closed when destroyed. A folder, FIFO, device or socket is
// refused as readFile refuses it; errors name the file.
class InputFile {
public:
    explicit InputFile(const std::filesystem::path& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // The size the file had when it was opened.
    std::uint64_t size() const { return size_; }
    // Reads on from where the last read() ended, or from `offset`; up to `size` bytes, fewer only
    // where the file ends.
    std::size_t read(std::uint8_t* into, std::size_t size);
    std::size_t readAt(std::uint64_t offset, std::uint8_t* into, std::size_t size);

private:
    std::string shown_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// Whether the path's extension is `extension` (".h3l", written in lower case) in any letter case.
bool hasExtension(const std::filesystem::path& path, std::string_view extension);

// The path as UTF-8 text, for messages.
std::string displayPath(const std::filesystem::path& path);
// The path as UTF-8 text with '/' between its parts on every system: for files that others read
// (DefLists, depfiles, Ninja files), where a backslash may mean something else.
std::string genericPathText(const std::filesystem::path& path);

} // namespace spritel

namespace spritel {

// Frame entries and DefList lines hold paths as UTF-8 text.
std::filesystem::path pathFromText(const std::string& text);

} // namespace spritel
