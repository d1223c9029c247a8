#include "core/same_file.h"

#include <algorithm>

namespace spritel {

namespace {

std::filesystem::path wholePath(const std::filesystem::path& path)
{
    std::error_code error;
    auto canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    return error ? std::filesystem::path() : canonical;
}

bool isThere(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// A ".." after a folder that is missing: the system finds nothing there, but the resolved path
// may name a file that exists.
bool climbs(const std::filesystem::path& path)
{
    return std::any_of(path.begin(), path.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

} // namespace

SameFileTest::SameFileTest(const std::filesystem::path& path) : path_(path), exists_(isThere(path))
{
    // A path without ".." that is not there names no file that is: its resolved form is only
    // needed against other paths that are not there (a command writes many files, each
    // compared with its inputs).
    if (!exists_ && climbs(path)) {
        whole_ = wholePath(path);
        wholeExists_ = !whole_.empty() && isThere(whole_);
    }
}

bool SameFileTest::operator()(const std::filesystem::path& other) const
{
    std::error_code error;
    if (exists_ || wholeExists_) {
        const bool same = std::filesystem::equivalent(exists_ ? path_ : whole_, other, error);
        if (!error)
            return same;
    } else if (isThere(other)) {
        return false; // an existing file cannot be one that is not there
    }
    // One of them is missing: the same file only if their resolved paths are the same.
    const auto whole = whole_.empty() ? wholePath(path_) : whole_;
    return !whole.empty() && whole == wholePath(other);
}

bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    return SameFileTest(a)(b);
}

} // namespace spritel
