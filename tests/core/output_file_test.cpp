/*
 * Checks how output files are staged, committed and cleaned up, using real files in a fresh
 * temporary folder for each case. A StagedFile collects bytes in a hidden temporary file beside
 * its final target and puts it in place at commit; destroyed without a commit, it leaves the
 * destination alone. writeFileAtomically does this for one file, commitTogether and StagedFiles
 * for several that must succeed or fail as one. Most tests therefore compare both the content and
 * the complete folder listing, which would show a leftover temporary file. The tests that need
 * links, permission bits, signals or mounts are built only on POSIX systems.
 */
#include "core/output_file.h"

#include "core/error.h"
#include "core/file_io.h"
#include "core/temporary_files.h"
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

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file,
// so the next line of a test can already read it. An existing file is emptied first.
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
    // Directory order is unspecified, so sorting makes listings comparable. It also puts a name
    // starting with a dot ahead of letters and digits, which lets tests take names[0] as the
    // temporary file.
    std::sort(names.begin(), names.end());
    return names;
}

// Turns the outcome into text that a test can compare: the message of an Error, or "no error" when
// the action returns. Exceptions of other types pass through and fail the test.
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
    // A relative link is resolved from the folder that holds it, not from the working directory,
    // so the writer has to follow each step from the right place.
    fs::create_symlink("mid.def", links / "out.def");
    // The target does not exist yet, so the link dangles: the writer must create the file that the
    // link names instead of refusing the link or replacing it.
    fs::create_symlink("../targets/fresh.def", links / "new.def");

    writeFileAtomically(links / "out.def", std::string("replaced"));
    writeFileAtomically(links / "new.def", std::string("created"));

    EXPECT_EQ(readText(targets / "real.def"), "replaced");
    EXPECT_EQ(readText(targets / "fresh.def"), "created");
    // read_symlink gives the stored link text, so these lines show that the links are still links
    // with unchanged, relative or absolute, targets.
    EXPECT_EQ(fs::read_symlink(links / "out.def"), "mid.def");
    EXPECT_EQ(fs::read_symlink(links / "mid.def"), targets / "real.def");
    EXPECT_EQ(fs::read_symlink(links / "new.def"), "../targets/fresh.def");
    // Both folders are listed because a temporary file could be left beside the link as well as
    // beside the target.
    EXPECT_EQ(namesIn(links), (std::vector<std::string>{"mid.def", "new.def", "out.def"}));
    EXPECT_EQ(namesIn(targets), (std::vector<std::string>{"fresh.def", "real.def"}));
}

TEST(OutputFile, ReplacedFileKeepsItsPermissionsAndNewFileFollowsTheUmask)
{
    TempDir dir;
    // 0444 is the telling case: the old file cannot be opened for writing by an ordinary user, but
    // a rename over it needs write permission only on the folder.
    for (const auto mode : {fs::perms(0600), fs::perms(0444), fs::perms(0755)}) {
        const auto path = dir / "out.def";
        writeText(path, "old");
        fs::permissions(path, mode);
        writeFileAtomically(path, std::string("new"));
        EXPECT_EQ(fs::status(path).permissions(), mode) << std::oct << static_cast<unsigned>(mode);
        EXPECT_EQ(readText(path), "new");
        // Removing the file lets the next round create it afresh; writeText could not reopen the
        // 0444 one without root rights.
        fs::remove(path);
    }

    // A new file starts from 0666, and the mask 027 clears group write and everything for others,
    // which gives 0640. The mask belongs to the whole process, so it is put back straight after
    // the write.
    const mode_t previous = ::umask(027);
    writeFileAtomically(dir / "fresh.def", std::string("new"));
    ::umask(previous);
    EXPECT_EQ(fs::status(dir / "fresh.def").permissions(), fs::perms(0640));
}

#endif

TEST(OutputFile, DestinationThatCannotBeAFileIsRefusedBeforeAnythingIsCreated)
{
    // make sets up the obstacle and returns the destination; message builds the expected text from
    // that path, because the temporary folder is known only at run time.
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
        // Taken after make has run, so the listing holds the obstacle itself and a difference
        // later can come only from the refused write.
        const auto before = namesIn(dir.path());
        EXPECT_EQ(errorOf([&] { writeFileAtomically(destination, std::string("new")); }), c.message(destination))
            << c.label;
        EXPECT_EQ(namesIn(dir.path()), before) << c.label;
        // For a folder as destination, a stray file could also land inside it, where the outer
        // listing would not show it.
        if (fs::is_directory(destination)) {
            EXPECT_TRUE(namesIn(destination).empty()) << c.label;
        }
    }
}

#ifndef _WIN32
// Opening a FIFO for reading normally blocks until some process opens it for writing, so readFile
// has to recognise the kind of file without waiting.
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
        // The read runs on its own thread so that a blocked open shows up as a timeout and a
        // failure instead of hanging the whole test run.
        auto reading = std::async(std::launch::async, [&] { return errorOf([&] { readFile(c.path); }); });
        if (reading.wait_for(std::chrono::minutes(1)) == std::future_status::timeout) {
            ADD_FAILURE() << c.path << ": reading waits for a writer";
            // Opening the writing end wakes the blocked reader, and closing it gives the reader an
            // end of file. Without this, reading.get() below would wait for ever.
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
    // Finishing the bytes is not a commit: with or without finish(), leaving the inner block must
    // remove the temporary file and keep the old content.
    for (const bool finished : {false, true}) {
        TempDir dir;
        writeText(dir / "out.def", "old");
        {
            StagedFile staged(dir / "out.def");
            staged.write(Bytes{'n', 'e', 'w'});
            if (finished)
                staged.finish();
            const auto names = namesIn(dir.path());
            // The two names are out.def and the temporary file; the assertion stops the test
            // before names[0] is used on an unexpected listing.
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
    // When the vector grows, the first StagedFile is moved and its moved-from shell destroyed.
    // That shell must not remove the temporary file, which now belongs to the new object.
    std::vector<StagedFile> outputs;
    outputs.emplace_back(dir / "a.def");
    outputs.emplace_back(dir / "b.def"); // moves the first one
    for (auto& output : outputs) {
        output.write(Bytes{'x'});
        output.finish();
    }
    for (auto& output : outputs)
        output.commit();
    // Runs the destructors after the commits, to show that a committed file is no longer treated
    // as temporary and removed.
    outputs.clear();
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.def", "b.def"}));
}

TEST(OutputFile, NameOfTheLongestLengthIsWritten)
{
    std::string utf8;
    // Each é takes two bytes, so the loop ends at exactly 250 bytes or 125 characters; "x.def"
    // brings the name to 255, the usual limit for one name on Linux file systems. A temporary name
    // that adds its own marks must therefore shorten the original.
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
            // Every é is the byte C3 followed by A9. A name cut between the two would hold one C3
            // more than A9, so equal counts mean that only whole characters were kept.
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
    // Declared after dir, so it is destroyed first and the mount is gone before the temporary
    // folder is deleted. MNT_DETACH detaches the file system even while something in it is still
    // open.
    struct Unmount {
        fs::path path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{disk};

    const auto destination = disk / "out.def";
    // Written before the filler, while there is still room for it.
    writeText(destination, "old");
    const int filler = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(filler, 0) << std::strerror(errno);
    // Blocks are written until write() reports an error or writes nothing. tmpfs hands out whole
    // pages, so afterwards even the 100 bytes written below find no space.
    const std::vector<char> block(4096, 'f');
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    ::close(filler);

    EXPECT_EQ(errorOf([&] { writeFileAtomically(destination, std::string(100, 'n')); }),
              displayPath(destination) + ": cannot write file: No space left on device");
    // The failed write must have gone to a temporary file: the old content is intact, and the
    // listing shows that the partial file was removed.
    EXPECT_EQ(readText(destination), "old");
    EXPECT_EQ(namesIn(disk), (std::vector<std::string>{"filler", "out.def"}));
}

TEST(OutputFile, TerminationRemovesEveryUncommittedTemporaryFile)
{
    TempDir dir;
    writeText(dir / "out.def", "old");
    // The signal ends the process that receives it, so a child takes it while the test process
    // looks at what is left in the folder.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
        try {
            // Has to come before the signal is raised, since SIGTERM by default ends a process
            // without running destructors, and the temporary files would stay.
            removeStagedFilesOnSignals();
            { StagedFile gone(dir / "gone.def"); } // leaves a free place in the list of temporary files
            StagedFile output(dir / "out.def");
            output.write(Bytes(1000, 'n'));
            StagedFile other(dir / "other.def");
            other.write(Bytes(10, 'o'));
            // Expected are out.def and the temporary files of output and other; the one of gone
            // went with its block. The exit codes tell the ways to fail apart: 3 for a wrong
            // listing, 4 for an exception, 5 for surviving the signal. _exit keeps the child from
            // running the test program's exit handlers or destroying its copy of dir, which would
            // delete the folder the parent still checks.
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
    // The child must end by the signal itself and not by a normal exit, so that whoever started
    // the program can see that it was terminated.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"out.def"});
    EXPECT_EQ(readText(dir / "out.def"), "old");
}

TEST(OutputFile, UnwritableFolderIsNamed)
{
    // Permission bits do not stop root, so the write would succeed and there would be no message
    // to compare.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes in any folder";
    TempDir dir;
    const auto folder = dir / "locked";
    fs::create_directory(folder);
    // Read and search without write: the folder can be listed and entered, but no temporary file
    // can be created in it.
    fs::permissions(folder, fs::perms(0555));
    const auto destination = folder / "out.def";
    EXPECT_EQ(errorOf([&] { writeFileAtomically(destination, std::string("new")); }),
              displayPath(destination) + ": folder is not writable: " + displayPath(folder));
    // Write permission is given back so that the temporary folder can be cleaned up even if
    // something was left inside this one.
    fs::permissions(folder, fs::perms(0755));
    EXPECT_TRUE(namesIn(folder).empty());
}

// A file named after input data: what stands there decides, and a link is never followed.
TEST(OutputFile, FileNamedAfterInputDataIsRefusedOrReplacedItself)
{
    enum class Standing { nothing, file, link, folder };
    struct Case {
        Standing standing;
        ExistingFile existing;
        const char* error; // after "DESTINATION: "; empty: written
    };
    // Refuse turns down whatever already has the name, a link included. ReplaceItself replaces a
    // file or the link itself, but not a folder, which could hold other files.
    const Case cases[] = {
        {Standing::nothing, ExistingFile::Refuse, ""},
        {Standing::file, ExistingFile::Refuse, "already exists, and this command does not replace a file it did not make; nothing was written"},
        {Standing::link, ExistingFile::Refuse, "already exists, and this command does not replace a file it did not make; nothing was written"},
        {Standing::folder, ExistingFile::Refuse, "already exists, and this command does not replace a file it did not make; nothing was written"},
        {Standing::nothing, ExistingFile::ReplaceItself, ""},
        {Standing::file, ExistingFile::ReplaceItself, ""},
        {Standing::link, ExistingFile::ReplaceItself, ""},
        {Standing::folder, ExistingFile::ReplaceItself, "is a folder, not a regular file; it is not replaced"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto outside = dir / "outside.txt";
        writeText(outside, "theirs");
        const auto destination = dir / "frame.bmp";
        if (c.standing == Standing::file)
            writeText(destination, "old");
        if (c.standing == Standing::link)
            fs::create_symlink(outside, destination);
        if (c.standing == Standing::folder)
            fs::create_directory(destination);
        // Staging, writing and committing share one action because a refusal may come at any of
        // these steps; when it does, the StagedFile is destroyed on the way out and cleans up
        // after itself.
        const std::string error = errorOf([&] {
            StagedFile file(destination, c.existing);
            file.write(Bytes{'n', 'e', 'w'});
            file.commit();
        });
        const std::string shown = "standing " + std::to_string(static_cast<int>(c.standing)) + ", policy "
                                  + std::to_string(static_cast<int>(c.existing));
        EXPECT_EQ(error, *c.error ? displayPath(destination) + ": " + c.error : "no error") << shown;
        EXPECT_EQ(readText(outside), "theirs") << shown << ": a link's target is never written";
        if (!*c.error) {
            // After a write over a link, the name must hold a regular file of its own; outside.txt
            // was checked above to be untouched.
            EXPECT_FALSE(fs::is_symlink(destination)) << shown;
            EXPECT_EQ(readText(destination), "new") << shown;
        }
        // Only hidden names are looked at, because the visible ones differ from case to case.
        const auto names = namesIn(dir.path());
        EXPECT_TRUE(std::none_of(names.begin(), names.end(), [](const std::string& n) { return n[0] == '.'; }))
            << shown << ": a temporary file is left";
    }
}

// A file that appears under a name after it was checked is not replaced by the commit either.
TEST(OutputFile, FileThatAppearsBeforeTheCommitIsNotReplaced)
{
    TempDir dir;
    // The name is free at this point, so the constructor's check passes; only the commit can
    // notice the file that appears below.
    StagedFile file(dir / "frame.bmp", ExistingFile::Refuse);
    file.write(Bytes{'n', 'e', 'w'});
    writeText(dir / "frame.bmp", "theirs");
    EXPECT_THROW(file.commit(), OutputExistsError);
    EXPECT_EQ(readText(dir / "frame.bmp"), "theirs");
    // The StagedFile still exists here, so it is the failed commit, not the destructor, that has
    // removed the temporary file.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"frame.bmp"});
}

// When one rename of a commit fails, the ones made before it are undone: a replaced file comes
// back, a new one goes, and no temporary file or second name stays.
TEST(OutputFile, CommitTogetherUndoesEveryRenameWhenOneFails)
{
    TempDir dir;
    writeText(dir / "a.def", "old a");
    fs::create_symlink("a.def", dir / "link.def");
    std::vector<StagedFile> files;
    files.emplace_back(dir / "link.def"); // replaces a.def through the link
    files.emplace_back(dir / "b.bmp", ExistingFile::Refuse);
    files.emplace_back(dir / "c.bmp", ExistingFile::ReplaceItself);
    for (auto& file : files)
        file.write(Bytes{'n', 'e', 'w'});
    // A folder that appeared meanwhile: no file can be renamed over it.
    fs::create_directory(dir / "c.bmp");
    // The content keeps the folder from being removed as an empty one, so the third file has no
    // way into its place.
    writeText(dir / "c.bmp" / "inside", "x");

    EXPECT_THROW(commitTogether(files), Error);
    // a.def was reached through link.def, so undoing must bring back the old target and leave the
    // link a link.
    EXPECT_EQ(readText(dir / "a.def"), "old a");
    EXPECT_TRUE(fs::is_symlink(dir / "link.def"));
    // b.bmp is missing because its rename was undone. The vector is still alive, so the temporary
    // files were removed by commitTogether itself.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.def", "c.bmp", "link.def"}));
}

// A group puts every file in place at commit, a replaced one keeping its permission bits, and a
// file the caller staged itself goes in with the others.
TEST(StagedFiles, CommitPutsEveryFileInPlaceTogether)
{
    TempDir dir;
    writeText(dir / "old.def", "old");
    // These bits are 0640, unlike the 0644 that a new file gets under the common mask 022, so a
    // lost mode would show at the end of the test.
    fs::permissions(dir / "old.def", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    StagedFile own(dir / "own.def");
    own.write(Bytes{'o', 'w', 'n'});
    {
        StagedFiles group(3);
        group.add(dir / "old.def", ExistingFile::ReplaceThroughLink, std::string("replaced"));
        group.add(dir / "new.bmp", ExistingFile::Refuse, Bytes{'b', 'm', 'p'});
        // Hands over ownership: the group now commits the file, and the moved-from own, which
        // outlives the group, must not touch it when destroyed.
        group.add(std::move(own));
        EXPECT_EQ(group.size(), 3u);
        EXPECT_EQ(readText(dir / "old.def"), "old") << "nothing changes before the commit";
        group.commit();
    }
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"new.bmp", "old.def", "own.def"}));
    EXPECT_EQ(readText(dir / "old.def"), "replaced");
    EXPECT_EQ(readText(dir / "new.bmp"), "bmp");
    EXPECT_EQ(readText(dir / "own.def"), "own");
    EXPECT_EQ(fs::status(dir / "old.def").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Whether a group fails while its files are added or while they are renamed, every destination
// stays as it was and no temporary file is left once the group is gone.
TEST(StagedFiles, FailureLeavesEveryDestinationAsItWas)
{
    enum class Fault { RefusedWhileAdding, RenameFailsAtCommit };
    const struct {
        Fault fault;
        const char* what;
        // The commit case also lists c.bmp, the folder that the test itself puts in the way.
        std::vector<std::string> namesAfter;
    } cases[] = {
        {Fault::RefusedWhileAdding, "refused while adding", {"a.def", "taken.bmp"}},
        {Fault::RenameFailsAtCommit, "rename fails at commit", {"a.def", "c.bmp", "taken.bmp"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        writeText(dir / "a.def", "old a");
        writeText(dir / "taken.bmp", "theirs");
        {
            StagedFiles group;
            // Two files are added before either fault, so there is staged work to drop, or renames
            // to undo, when the failure comes.
            group.add(dir / "a.def", ExistingFile::ReplaceThroughLink, std::string("new a"));
            group.add(dir / "b.bmp", ExistingFile::Refuse, std::string("new b"));
            if (c.fault == Fault::RefusedWhileAdding) {
                // The refusal comes from add() and not from a later commit. The group is then left
                // uncommitted, and its destructor at the end of the block removes the files staged
                // so far.
                EXPECT_THROW(group.add(dir / "taken.bmp", ExistingFile::Refuse, std::string("new")), OutputExistsError);
            } else {
                // Added while the name is still free, since ReplaceItself refuses a folder that
                // already stands there and the failure would then come too early.
                group.add(dir / "c.bmp", ExistingFile::ReplaceItself, std::string("new c"));
                // A folder that appeared meanwhile: no file can be renamed over it.
                fs::create_directory(dir / "c.bmp");
                writeText(dir / "c.bmp" / "inside", "x");
                EXPECT_THROW(group.commit(), Error);
            }
        }
        EXPECT_EQ(namesIn(dir.path()), c.namesAfter) << c.what;
        EXPECT_EQ(readText(dir / "a.def"), "old a") << c.what;
        EXPECT_EQ(readText(dir / "taken.bmp"), "theirs") << c.what;
    }
}

// A group's files are closed unflushed as they are added and flushed together at commit, in each
// folder they lie in. When a temporary file is gone before the commit (what a flush or a rename
// then meets), no destination changes and nothing is left.
TEST(StagedFiles, FilesClosedInSeveralFoldersAreFlushedAndPlacedTogether)
{
    for (const bool lose : {false, true}) {
        TempDir dir;
        fs::create_directory(dir / "1");
        fs::create_directory(dir / "2");
        writeText(dir / "2" / "old.bmp", "old");
        {
            StagedFiles group;
            group.add(dir / "a.bmp", ExistingFile::Refuse, std::string("a"));
            group.add(dir / "1" / "b.bmp", ExistingFile::Refuse, std::string("b"));
            group.add(dir / "2" / "old.bmp", ExistingFile::ReplaceItself, std::string("new"));
            if (lose) {
                // b.bmp is not in place before the commit, so the one name in this folder is its
                // temporary file.
                const auto names = namesIn(dir / "1");
                ASSERT_EQ(names.size(), 1u);
                // Removes the second of three files, so files on either side of it, in other
                // folders, must also be kept from changing.
                fs::remove(dir / "1" / names.front());
                EXPECT_THROW(group.commit(), Error);
            } else {
                group.commit();
            }
        }
        if (lose) {
            // Only the two folders remain: a.bmp was neither left in place nor left behind as a
            // temporary file.
            EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"1", "2"}));
            EXPECT_TRUE(namesIn(dir / "1").empty());
            EXPECT_EQ(namesIn(dir / "2"), std::vector<std::string>{"old.bmp"});
            EXPECT_EQ(readText(dir / "2" / "old.bmp"), "old");
        } else {
            EXPECT_EQ(readText(dir / "a.bmp"), "a");
            EXPECT_EQ(readText(dir / "1" / "b.bmp"), "b");
            EXPECT_EQ(readText(dir / "2" / "old.bmp"), "new");
            EXPECT_EQ(namesIn(dir / "1"), std::vector<std::string>{"b.bmp"});
        }
    }
}

// A StagedFile closed by close() takes no more bytes, and commits what it holds.
TEST(StagedFile, ClosedFileTakesNoMoreBytesAndCommits)
{
    TempDir dir;
    StagedFile file(dir / "out.bmp", ExistingFile::Refuse);
    file.write(Bytes{'b', 'm'});
    file.close();
    // The refused byte must not reach the file either, which is why the content is expected to be
    // "bm" after the commit.
    EXPECT_THROW(file.write(Bytes{'p'}), Error);
    file.commit();
    EXPECT_EQ(readText(dir / "out.bmp"), "bm");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"out.bmp"});
}

TEST(OutputFile, SameFileIsFoundThroughLinksAndBeforeItExists)
{
    TempDir dir;
    writeText(dir / "in.def", "x");
    // A hard link is a second name for the same file with nothing in its path to show it, so
    // comparing paths is not enough; the files themselves have to be compared.
    fs::create_hard_link(dir / "in.def", dir / "hard.png");
    fs::create_symlink("in.def", dir / "soft.png");
    fs::create_directory(dir / "sub");
    writeText(dir / "other.png", "x");
    // new.d does not exist yet, so there is no file to compare and it can be recognised only by
    // its path.
    const CommandFile inputs[] = {{dir / "in.def", "the DEF file it reads"}, {dir / "new.d", "the DEF file it writes"}};
    // The last entry goes through a folder that does not exist: the system cannot open that path,
    // but once "gone/.." is dropped it names in.def.
    for (const auto& same : {dir / "in.def", dir / "hard.png", dir / "soft.png", dir / "sub" / ".." / "in.def",
                             dir / "sub" / ".." / "new.d", dir / "gone" / ".." / "in.def"})
        EXPECT_NE(errorOf([&] { refuseOutputThatIsInput({same, "the preview"}, inputs); }), "no error") << same;
    EXPECT_EQ(errorOf([&] { refuseOutputThatIsInput({dir / "hard.png", "the preview"}, inputs); }),
              displayPath(dir / "hard.png") + ": the preview would replace the DEF file it reads; choose another file");
    // other.png has the same content as in.def but is a different file, so equal bytes must not
    // count as a match.
    for (const auto& other : {dir / "other.png", dir / "new.png"})
        EXPECT_EQ(errorOf([&] { refuseOutputThatIsInput({other, "the preview"}, inputs); }), "no error") << other;
}

// The id of a process that has ended: a child that exits at once.
unsigned long endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    // Waiting also reaps the child. Until then it would remain as a zombie whose id still counts
    // as in use, and its files would seem to belong to a living process.
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<unsigned long>(child);
}

// Only hidden regular files of this user named as ours, whose process has ended, are removed, by
// the first output written into their folder.
TEST(OutputFile, TemporaryFilesOfEndedProcessesAreRemovedByTheNextWriter)
{
    TempDir dir;
    const std::string ended = std::to_string(endedProcess());
    const std::string running = std::to_string(::getpid());
    const std::string left = ".walk.def.spritel-tmp-" + ended + "-0123456789ab";
    // Each name breaks one part of the pattern, or names a running process, and must survive the
    // clean-up; left differs from them by meeting every condition.
    const std::vector<std::string> kept = {
        ".walk.def.spritel-tmp-" + running + "-0123456789ab", // a process that still runs
        "walk.def.spritel-tmp-" + ended + "-0123456789ab",   // not hidden
        ".walk.def.spritel-tmp-" + ended + "-0123456789",    // not 12 digits
        ".walk.def.spritel-tmp-" + ended + "-0123456789ab.bak",
        ".walk.def.tmp-0123456789ab",                        // no process id
    };
    writeText(dir / left, "left");
    for (const auto& name : kept)
        writeText(dir / name, "kept");
    // The link and the folder have fully matching names, so only their kind, not being regular
    // files, protects them.
    fs::create_symlink("walk.def", dir / (".link.spritel-tmp-" + ended + "-0123456789ab"));
    fs::create_directory(dir / (".folder.spritel-tmp-" + ended + "-0123456789ab"));

    EXPECT_EQ(temporaryFileProcess(left), std::stoul(ended));
    EXPECT_EQ(leftoverTemporaryFiles(dir.path()), std::vector<fs::path>{dir / left});
    // Writing an unrelated output into the folder is what triggers the clean-up; afterwards left
    // is gone and everything else remains beside the new walk.def.
    writeFileAtomically(dir / "walk.def", std::string("new"));
    auto expected = kept;
    expected.push_back(".folder.spritel-tmp-" + ended + "-0123456789ab");
    expected.push_back(".link.spritel-tmp-" + ended + "-0123456789ab");
    expected.push_back("walk.def");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(dir.path()), expected);
}

// A temporary file carries this process's id, so that a later run can tell it is still in use.
TEST(OutputFile, TemporaryNameCarriesTheProcessId)
{
    TempDir dir;
    StagedFile file(dir / "walk.def");
    const auto names = namesIn(dir.path());
    // walk.def itself does not exist before a commit, so the temporary file is the only name.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(temporaryFileProcess(names[0]), static_cast<unsigned long>(::getpid())) << names[0];
    // This process is still running, so its own temporary file must not be listed as a leftover;
    // otherwise another writer in the folder could delete a file in use.
    EXPECT_TRUE(leftoverTemporaryFiles(dir.path()).empty());
}
#endif

} // namespace
} // namespace spritel
