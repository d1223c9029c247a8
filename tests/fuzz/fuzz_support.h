#pragma once

// What the fuzz targets share: a temporary folder, the fuzzed bytes as a span, and the size past
// which a picture is not decoded.

#include "core/bitmap.h"
#include "core/bytes.h"
#include "core/error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <system_error>

#ifdef __linux__
#include <unistd.h>
#endif

namespace spritel::fuzz {

// Pictures past this many pixels are not decoded by the targets, which read only their headers
// (every size check of the readers and their limits still runs on them). The readers' own limit
// is a GiB, and a picture that size takes seconds under the sanitizers; decoding it reaches no
// code a small one does not. A few KiB of RLE or deflate may declare one.
inline constexpr std::uint64_t kMaxFuzzedPixels = std::uint64_t{1} << 16;

inline bool tooLargeToDecode(const BitmapInfo& info)
{
    return static_cast<std::uint64_t>(info.width) * static_cast<std::uint64_t>(info.height) > kMaxFuzzedPixels;
}

// Where the temporary folders go: a memory file system where there is one, since every output
// is flushed to the disk before it is put in place (a flush costs nothing in memory, and the
// same code runs); else the system's temporary folder.
inline std::filesystem::path temporaryRoot()
{
    static const std::filesystem::path root = [] {
#ifdef __linux__
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        if (std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0)
            return shm;
#endif
        return std::filesystem::temp_directory_path();
    }();
    return root;
}

// A folder of a random name made here (so parallel fuzzing jobs never share one), removed with
// everything in it when it goes out of scope.
class TempFolder {
public:
    TempFolder()
    {
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = temporaryRoot()
                / ("spritel-fuzz-" + std::to_string(random()) + "-" + std::to_string(random()));
            std::error_code ec;
            if (std::filesystem::create_directory(path_, ec))
                return;
        }
        throw std::runtime_error("cannot make a temporary folder");
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A plain write: the fuzzed inputs need no atomic replace, and fsync would slow every run.
inline void writeBytes(const std::filesystem::path& path, std::span<const std::uint8_t> data)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// The one folder of this process a target works in, emptied when each input is done with it.
// One folder for all inputs, rather than a fresh one each: the outputs remember the folders they
// wrote into (core/temporary_files.h), and a record that grew with every input would have
// libFuzzer search for a leak after each.
class ScratchFolder {
public:
    ScratchFolder() : path_(folder().path()) {}
    ~ScratchFolder()
    {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    static TempFolder& folder()
    {
        static TempFolder made;
        return made;
    }
    std::filesystem::path path_;
};

inline std::span<const std::uint8_t> bytes(const std::uint8_t* data, std::size_t size)
{
    return {data, size};
}

} // namespace spritel::fuzz
