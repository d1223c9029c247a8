/*
 * Blocks a caller until one of a set of files changes, through inotify on Linux and by comparing
 * file stamps otherwise. The constructor settles which way is used, and State::fd records it for
 * waitForChange() and the destructor: 0 or more means inotify, -1 polling. With inotify,
 * readEvents() picks the watched names out of all that happens in their folders; when polling,
 * pollForChange() compares against stamps the constructor took. Both ways wait kQuiet after a
 * change, so that the steps of one save come out as one report.
 */
#include "core/file_watch.h"

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

#ifdef __linux__
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace spritel {

namespace {

constexpr auto kQuiet = std::chrono::milliseconds(100);
constexpr auto kPollStep = std::chrono::milliseconds(250);

// What polling compares: whether the file is there, its size and when it was written.
struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};

    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::filesystem::path& file)
{
    std::error_code error;
    FileStamp stamp;
    stamp.exists = std::filesystem::is_regular_file(file, error);
    if (stamp.exists) {
        // The file may vanish between these calls; the error_code overloads then return a fixed
        // error value instead of throwing.
        stamp.size = std::filesystem::file_size(file, error);
        stamp.written = std::filesystem::last_write_time(file, error);
    }
    return stamp;
}

} // namespace

struct FileWatch::State {
    std::vector<std::filesystem::path> files;
    std::vector<FileStamp> stamps; // polling only
#ifdef __linux__
    int fd = -1;
    std::map<int, std::filesystem::path> folders;                  // watch -> folder
    std::map<std::filesystem::path, std::set<std::string>> names;  // folder -> watched names in it

    // The changed file among the events waiting, if any.
    std::optional<std::filesystem::path> readEvents()
    {
        alignas(inotify_event) char buffer[16384];
        std::optional<std::filesystem::path> changed;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A failed read gives -1, so the loop is skipped and no change is reported.
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Stepping on comes before any `continue`, or a skipped event would be looked at
            // forever. `len` counts the name with its padding.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const auto folder = folders.find(event->wd);
            // An event without a name concerns the folder itself, and a queue overflow carries
            // watch -1, which is not in the map.
            if (folder == folders.end() || event->len == 0)
                continue;
            const auto watched = names.find(folder->second);
            if (!changed && watched != names.end() && watched->second.contains(event->name))
                changed = folder->second / event->name;
        }
        return changed;
    }

    // Waits up to `timeoutMs` (forever when negative) for events; whether any came.
    bool waitForEvents(int timeoutMs) const
    {
        pollfd ready{fd, POLLIN, 0};
        // A timeout gives 0 and an interrupted wait -1; both count as no events.
        return ::poll(&ready, 1, timeoutMs) > 0;
    }
#endif

    std::filesystem::path pollForChange()
    {
        for (;;) {
            std::this_thread::sleep_for(kPollStep);
            for (std::size_t i = 0; i < files.size(); ++i) {
                const FileStamp now = stampOf(files[i]);
                if (now == stamps[i])
                    continue;
                // Quiet for a moment, then the new state is the one compared with next time.
                std::this_thread::sleep_for(kQuiet);
                // All stamps are renewed, not just this file's, so other files written in the same
                // burst do not trigger the next call.
                for (std::size_t j = 0; j < files.size(); ++j)
                    stamps[j] = stampOf(files[j]);
                return files[i];
            }
        }
    }
};

FileWatch::FileWatch(const std::vector<std::filesystem::path>& files) : state_(std::make_unique<State>())
{
    for (const auto& file : files) {
        std::error_code error;
        // A bare "a.bmp" has an empty parent path, which cannot be watched, so paths are made
        // absolute. Normalizing lets "art/../art/a.bmp" and "art/b.bmp" share one folder entry.
        state_->files.push_back(std::filesystem::absolute(file, error).lexically_normal());
    }
#ifdef __linux__
    state_->fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    bool watching = state_->fd >= 0;
    for (const auto& file : state_->files) {
        if (!watching)
            break;
        const auto folder = file.parent_path();
        if (!state_->names.contains(folder)) {
            const int watch = ::inotify_add_watch(state_->fd, folder.c_str(),
                                                  IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE
                                                      | IN_ATTRIB | IN_MODIFY);
            if (watch < 0) {
                watching = false; // no folder, or no more watches: compare stamps instead
                break;
            }
            state_->folders[watch] = folder;
        }
        state_->names[folder].insert(file.filename().string());
    }
    if (watching)
        return;
    // Closing the descriptor also drops the watches already added; one refused folder moves the
    // whole set to polling.
    if (state_->fd >= 0)
        ::close(state_->fd);
    state_->fd = -1;
#endif
    for (const auto& file : state_->files)
        state_->stamps.push_back(stampOf(file));
}

FileWatch::~FileWatch()
{
#ifdef __linux__
    if (state_->fd >= 0)
        ::close(state_->fd);
#endif
}

std::filesystem::path FileWatch::waitForChange()
{
#ifdef __linux__
    if (state_->fd >= 0) {
        std::optional<std::filesystem::path> changed;
        // Events for unwatched neighbours in a folder wake this loop too, but leave `changed`
        // empty.
        while (!changed)
            if (state_->waitForEvents(-1))
                changed = state_->readEvents();
        const int quietMs = static_cast<int>(kQuiet.count());
        // Each event read starts the 100 ms anew; reading them also keeps them from the next call.
        while (state_->waitForEvents(quietMs))
            state_->readEvents();
        return *changed;
    }
#endif
    return state_->pollForChange();
}

} // namespace spritel
