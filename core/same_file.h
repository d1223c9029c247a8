#pragma once

#include <filesystem>

namespace spritel {

// Whether paths name one file as `path` does: by device and inode where both exist (through
// symbolic and hard links), by their absolute paths with links resolved where one does not exist
// yet. What `path` stands for is looked up once, however many paths it is compared with: a build
// compares its output with every frame it reads.
class SameFileTest {
public:
    explicit SameFileTest(const std::filesystem::path& path);
    bool operator()(const std::filesystem::path& other) const;

private:
    std::filesystem::path path_;
    std::filesystem::path whole_; // absolute, links resolved, where needed at once; else empty
    bool exists_ = false;
    bool wholeExists_ = false; // `path` does not exist, but its resolved form does ("gone/../a.bmp")
};

bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace spritel
