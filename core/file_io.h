#pragma once

#include "core/bytes.h"

#include <filesystem>
#include <span>
#include <string>

namespace spritel {

// Reads a whole file; throws Error naming the file when it cannot be opened or read.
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
