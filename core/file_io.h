#pragma once

#include "core/bytes.h"

#include <filesystem>
#include <span>
#include <string>

namespace spritel {

// Reads a whole regular file. A folder, FIFO, device or socket is refused before it is opened (a
// FIFO would wait for a writer). Throws Error naming the file and the reason the system gave.
Bytes readFile(const std::filesystem::path& path);

// The first `maxBytes` bytes of a file (all of it when shorter), with readFile's errors.
Bytes readFileStart(const std::filesystem::path& path, std::uint64_t maxBytes);

// The path as UTF-8 text, for messages.
std::string displayPath(const std::filesystem::path& path);

} // namespace spritel

namespace spritel {

// Frame entries and DefList lines hold paths as UTF-8 text.
std::filesystem::path pathFromText(const std::string& text);

} // namespace spritel
