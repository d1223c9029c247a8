#pragma once

#include <filesystem>
#include <memory>
#include <vector>

namespace spritel {

// Waits for any of a set of files to change: written, replaced by a rename, created, removed or
// given other permissions. Linux is told by the system (inotify, watching the files' folders, so
// that a file replaced by a rename stays watched); elsewhere, or when the system refuses more
// watches, the files' sizes and times are compared four times a second. Changes made after the
// watch was set up count, also those made before waitForChange() is called.
class FileWatch {
public:
    explicit FileWatch(const std::vector<std::filesystem::path>& files);
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Blocks until one of the files changes, then until the files have been quiet for a tenth of
    // a second (an editor saves in several steps); returns the first file that changed.
    std::filesystem::path waitForChange();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace spritel
