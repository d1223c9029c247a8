#include "core/file_io.h"

#include "core/error.h"
#include "core/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <limits>
#include <random>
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

namespace {

std::filesystem::path uniqueSibling(const std::filesystem::path& path, std::mt19937_64& rng)
{
    auto name = path.filename().u8string();
    name += u8".tmp-";
    const auto suffix = std::to_string(rng());
    name.append(suffix.begin(), suffix.end());
    return path.parent_path() / name;
}

} // namespace

void writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data)
{
    const std::string target = displayPath(path);
    std::random_device rd;
    std::mt19937_64 rng((static_cast<std::uint64_t>(rd()) << 32) ^ rd());

    // Exclusive creation ("x") so that two writers never share a temporary file.
    std::filesystem::path temp;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 16 && !file; ++attempt) {
        temp = uniqueSibling(path, rng);
#ifdef _WIN32
        file = _wfopen(temp.c_str(), L"wbx");
#else
        file = std::fopen(temp.c_str(), "wbx");
#endif
        if (!file && errno != EEXIST)
            break;
    }
    if (!file)
        throw Error(target + ": cannot create file: " + std::strerror(errno));

    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), file) == data.size();
    const int writeErrno = errno;
    ok = (std::fflush(file) == 0) && ok;
    ok = (std::fclose(file) == 0) && ok;
    std::error_code ec;
    if (!ok) {
        std::filesystem::remove(temp, ec);
        throw Error(target + ": cannot write file: " + std::strerror(writeErrno ? writeErrno : errno));
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw Error(target + ": cannot replace file: " + ec.message());
    }
}

void writeFileAtomically(const std::filesystem::path& path, const std::string& text)
{
    writeFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace spritel
