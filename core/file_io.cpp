#include "core/file_io.h"

#include "core/error.h"

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <limits>
#include <system_error>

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

Bytes readFileStart(const std::filesystem::path& path, std::uint64_t maxBytes)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw Error(displayPath(path) + ": is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error(displayPath(path) + ": cannot open file: " + std::strerror(errno));
    Bytes data;
    in.seekg(0, std::ios::end);
    const auto end = in.tellg();
    if (end < 0)
        throw Error(displayPath(path) + ": cannot read file");
    data.resize(static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(end), maxBytes)));
    in.seekg(0, std::ios::beg);
    if (!data.empty() && !in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())))
        throw Error(displayPath(path) + ": cannot read file");
    return data;
}

} // namespace spritel
