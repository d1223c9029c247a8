#include "core/output_file.h"

#include "core/error.h"
#include "core/file_io.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace spritel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const fs::path& path)
{
    const Bytes data = readFile(path);
    return std::string(data.begin(), data.end());
}

// Every name in a folder, hidden ones included, sorted.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(displayPath(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "no error";
}

// Links, permission bits, FIFOs and devices as POSIX systems have them.
#ifndef _WIN32
TEST(OutputFile, SymbolicLinksStayAndTheirFinalTargetIsReplaced)
{
    TempDir dir;
    const auto links = dir / "links";
    const auto targets = dir / "targets";
    fs::create_directory(links);
    fs::create_directory(targets);
    // out.def -> mid.def -> <absolute>/targets/real.def, and a link to a file not written yet.
    writeText(targets / "real.def", "old");
    fs::create_symlink(targets / "real.def", links / "mid.def");
    fs::create_symlink("mid.def", links / "out.def");
    fs::create_symlink("../targets/fresh.def", links / "new.def");

    writeFileAtomically(links / "out.def", std::string("replaced"));
    writeFileAtomically(links / "new.def", std::string("created"));

    EXPECT_EQ(readText(targets / "real.def"), "replaced");
    EXPECT_EQ(readText(targets / "fresh.def"), "created");
    EXPECT_EQ(fs::read_symlink(links / "out.def"), "mid.def");
    EXPECT_EQ(fs::read_symlink(links / "mid.def"), targets / "real.def");
    EXPECT_EQ(fs::read_symlink(links / "new.def"), "../targets/fresh.def");
    EXPECT_EQ(namesIn(links), (std::vector<std::string>{"mid.def", "new.def", "out.def"}));
    EXPECT_EQ(namesIn(targets), (std::vector<std::string>{"fresh.def", "real.def"}));
}

TEST(OutputFile, ReplacedFileKeepsItsPermissionsAndNewFileFollowsTheUmask)
{
    TempDir dir;
    for (const auto mode : {fs::perms(0600), fs::perms(0444), fs::perms(0755)}) {
        const auto path = dir / "out.def";
        writeText(path, "old");
        fs::permissions(path, mode);
        writeFileAtomically(path, std::string("new"));
        EXPECT_EQ(fs::status(path).permissions(), mode) << std::oct << static_cast<unsigned>(mode);
        EXPECT_EQ(readText(path), "new");
        fs::remove(path);
    }

    const mode_t previous = ::umask(027);
    writeFileAtomically(dir / "fresh.def", std::string("new"));
    ::umask(previous);
    EXPECT_EQ(fs::status(dir / "fresh.def").permissions(), fs::perms(0640));
}

#endif

TEST(OutputFile, DestinationThatCannotBeAFileIsRefusedBeforeAnythingIsCreated)
{
    struct Case {
        const char* label;
        std::function<fs::path(const TempDir&)> make;
        std::function<std::string(const fs::path&)> message;
    } cases[] = {
#ifndef _WIN32
        {"FIFO",
         [](const TempDir& d) { ::mkfifo((d / "out.def").c_str(), 0644); return d / "out.def"; },
         [](const fs::path& p) { return displayPath(p) + ": is a FIFO, not a regular file; choose a file to write"; }},
#endif
        {"folder",
         [](const TempDir& d) { fs::create_directory(d / "out.def"); return d / "out.def"; },
         [](const fs::path& p) { return displayPath(p) + ": is a folder, not a regular file; choose a file to write"; }},
#ifndef _WIN32
        {"link to a device",
         [](const TempDir& d) { fs::create_symlink("/dev/null", d / "out.def"); return d / "out.def"; },
         [](const fs::path& p) {
             return displayPath(p) + ": is a character device, not a regular file; choose a file to write";
         }},
#endif
        {"missing folder",
         [](const TempDir& d) { return d / "gone" / "out.def"; },
         [](const fs::path& p) { return displayPath(p) + ": folder does not exist: " + displayPath(p.parent_path()); }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto destination = c.make(dir);
        const auto before = namesIn(dir.path());
        EXPECT_EQ(errorOf([&] { writeFileAtomically(destination, std::string("new")); }), c.message(destination))
            << c.label;
        EXPECT_EQ(namesIn(dir.path()), before) << c.label;
        if (fs::is_directory(destination)) {
            EXPECT_TRUE(namesIn(destination).empty()) << c.label;
        }
    }
}

#ifndef _WIN32
TEST(InputFile, FifoDeviceAndFolderAreRefusedAtOnce)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "frame.bmp").c_str(), 0644), 0) << std::strerror(errno);
    fs::create_directory(dir / "frames");
    const struct {
        fs::path path;
        std::string message;
    } cases[] = {
        {dir / "frame.bmp", displayPath(dir / "frame.bmp") + ": is a FIFO, not a regular file"},
        {"/dev/null", "/dev/null: is a character device, not a regular file"},
        {dir / "frames", displayPath(dir / "frames") + ": is a folder, not a file"},
    };
    for (const auto& c : cases) {
        auto reading = std::async(std::launch::async, [&] { return errorOf([&] { readFile(c.path); }); });
        if (reading.wait_for(std::chrono::minutes(1)) == std::future_status::timeout) {
            ADD_FAILURE() << c.path << ": reading waits for a writer";
            const int writer = ::open(c.path.c_str(), O_WRONLY); // lets the reader go
            if (writer >= 0)
                ::close(writer);
        }
        EXPECT_EQ(reading.get(), c.message);
    }
}

#endif

TEST(OutputFile, UncommittedStagedFileLeavesTheOldContentAndNoTemporaryFile)
{
    for (const bool finished : {false, true}) {
        TempDir dir;
        writeText(dir / "out.def", "old");
        {
            StagedFile staged(dir / "out.def");
            staged.write(Bytes{'n', 'e', 'w'});
            if (finished)
                staged.finish();
            const auto names = namesIn(dir.path());
            ASSERT_EQ(names.size(), 2u);
            EXPECT_EQ(names[0][0], '.') << names[0] << ": the temporary file is hidden";
        }
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"out.def"}) << "finished " << finished;
        EXPECT_EQ(readText(dir / "out.def"), "old");
    }
}

TEST(OutputFile, MovedStagedFileCommitsOnce)
{
    TempDir dir;
    std::vector<StagedFile> outputs;
    outputs.emplace_back(dir / "a.def");
    outputs.emplace_back(dir / "b.def"); // moves the first one
    for (auto& output : outputs) {
        output.write(Bytes{'x'});
        output.finish();
    }
    for (auto& output : outputs)
        output.commit();
    outputs.clear();
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.def", "b.def"}));
}

TEST(OutputFile, NameOfTheLongestLengthIsWritten)
{
    std::string utf8;
    while (utf8.size() < 250)
        utf8 += "\xC3\xA9"; // é: the temporary name must not keep half of it
    for (const std::string& name : {std::string(251, 'n') + ".def", utf8 + "x.def"}) {
        ASSERT_EQ(name.size(), 255u);
        TempDir dir;
        writeFileAtomically(dir / name, std::string("first"));
        {
            StagedFile staged(dir / name);
            const auto names = namesIn(dir.path());
            ASSERT_EQ(names.size(), 2u);
            const std::string& temp = names[0];
            EXPECT_EQ(std::count(temp.begin(), temp.end(), '\xC3'), std::count(temp.begin(), temp.end(), '\xA9'))
                << "a character cut in half";
            staged.write(Bytes{'s', 'e', 'c', 'o', 'n', 'd'});
            staged.commit();
        }
        EXPECT_EQ(readText(dir / name), "second");
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{name});
    }
}

// A small file system to fill, a process to end by a signal, a folder without write permission.
#ifndef _WIN32
TEST(OutputFile, FullDiskKeepsTheOldFileAndSaysSo)
{
    TempDir dir;
    const auto disk = dir / "small";
    fs::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs to fill (" << std::strerror(errno) << "); this needs root";
    struct Unmount {
        fs::path path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{disk};

    const auto destination = disk / "out.def";
    writeText(destination, "old");
    const int filler = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(filler, 0) << std::strerror(errno);
    const std::vector<char> block(4096, 'f');
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    ::close(filler);

    EXPECT_EQ(errorOf([&] { writeFileAtomically(destination, std::string(100, 'n')); }),
              displayPath(destination) + ": cannot write file: No space left on device");
    EXPECT_EQ(readText(destination), "old");
    EXPECT_EQ(namesIn(disk), (std::vector<std::string>{"filler", "out.def"}));
}

TEST(OutputFile, TerminationRemovesEveryUncommittedTemporaryFile)
{
    TempDir dir;
    writeText(dir / "out.def", "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
        try {
            removeStagedFilesOnSignals();
            { StagedFile gone(dir / "gone.def"); } // leaves a free place in the list of temporary files
            StagedFile output(dir / "out.def");
            output.write(Bytes(1000, 'n'));
            StagedFile other(dir / "other.def");
            other.write(Bytes(10, 'o'));
            if (namesIn(dir.path()).size() != 3)
                ::_exit(3);
            ::raise(SIGTERM);
        } catch (...) {
            ::_exit(4);
        }
        ::_exit(5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"out.def"});
    EXPECT_EQ(readText(dir / "out.def"), "old");
}

TEST(OutputFile, UnwritableFolderIsNamed)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes in any folder";
    TempDir dir;
    const auto folder = dir / "locked";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms(0555));
    const auto destination = folder / "out.def";
    EXPECT_EQ(errorOf([&] { writeFileAtomically(destination, std::string("new")); }),
              displayPath(destination) + ": folder is not writable: " + displayPath(folder));
    fs::permissions(folder, fs::perms(0755));
    EXPECT_TRUE(namesIn(folder).empty());
}
#endif

} // namespace
} // namespace spritel
