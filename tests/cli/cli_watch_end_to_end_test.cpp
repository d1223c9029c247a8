// `spritel watch` as a user runs it: started, a frame changed, a frame broken, Ctrl+C.
#include "core/bitmap.h"
#include "core/file_io.h"
#include "core/output_file.h"
#include "tests/cli/cli_test_project.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace spritel {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
// The program running in `folder` with its output in files there, its signals as a terminal
// would give them (a test runner may have SIGINT ignored).
class RunningProgram {
public:
    RunningProgram(const std::vector<std::string>& args, const fs::path& folder) : folder_(folder)
    {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, (folder / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, (folder / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        std::vector<std::string> words{SPRITEL_BINARY};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        const fs::path before = fs::current_path();
        fs::current_path(folder);
        posix_spawn(&pid_, SPRITEL_BINARY, &files, &attributes, argv.data(), environ);
        fs::current_path(before);
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attributes);
    }
    ~RunningProgram()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    std::string out() const { return readText(folder_ / "out.txt"); }
    std::string err() const { return readText(folder_ / "err.txt"); }
    // Sends SIGINT and waits for the end; the signal that ended it.
    int interrupt()
    {
        kill(pid_, SIGINT);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
        return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    }

private:
    static std::string readText(const fs::path& file)
    {
        const Bytes bytes = readFile(file);
        return std::string(bytes.begin(), bytes.end());
    }
    fs::path folder_;
    pid_t pid_ = 0;
};

// Waits up to ten seconds for `done`.
template <typename Done>
bool within10s(Done done)
{
    for (int step = 0; step < 200; ++step) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

std::size_t count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}
#endif

TEST(SpritelWatch, BuildsAgainOnEachChangeKeepsTheLastGoodDefAndStopsClean)
{
#ifdef _WIN32
    GTEST_SKIP() << "signals are sent the POSIX way";
#else
    const test::TempDir dir;
    writeBitmap(dir.path() / "a.bmp", test::figure(0));
    writeBitmap(dir.path() / "b.bmp", test::figure(1));
    writeFileAtomically(dir.path() / "walk.h3l", std::string("a.bmp\r\nb.bmp  0+\r\n"));
    const fs::path def = dir.path() / "walk.def";

    RunningProgram watch({"watch", "walk.h3l", "-q"}, dir.path());
    ASSERT_TRUE(within10s([&] { return count(watch.out(), "watching 3 files") == 1; })) << watch.out() << watch.err();
    const Bytes first = readFile(def);

    // A frame saved again (by an atomic rename, as many editors save) builds a new DEF.
    writeBitmap(dir.path() / "b.bmp", test::figure(2));
    ASSERT_TRUE(within10s([&] { return count(watch.out(), "watching") == 2; })) << watch.out() << watch.err();
    const Bytes second = readFile(def);
    EXPECT_NE(second, first);
    EXPECT_NE(watch.out().find("changed: " + (dir.path() / "b.bmp").string()), std::string::npos) << watch.out();

    // A broken frame: the error is printed and the last DEF stays.
    writeFileAtomically(dir.path() / "a.bmp", std::string("not a picture"));
    ASSERT_TRUE(within10s([&] { return count(watch.out(), "watching") == 3; })) << watch.out() << watch.err();
    EXPECT_NE(watch.err().find("a.bmp: not a BMP or PNG picture"), std::string::npos) << watch.err();
    EXPECT_EQ(readFile(def), second);

    EXPECT_EQ(watch.interrupt(), SIGINT);
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("spritel-tmp"), std::string::npos) << entry.path();
#endif
}

} // namespace
} // namespace spritel
