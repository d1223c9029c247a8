// What the built program will and will not overwrite: its own inputs never, files named after
// input data only with --force (and never through a link), and several files all or none.
#include "core/bitmap.h"
#include "core/file_io.h"
#include "core/frame_list.h"
#include "tests/cli/cli_test_project.h"
#include "tests/cli/run_program.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace spritel {
namespace {

const fs::path kCreature = fs::path(SPRITEL_SOURCE_DIR) / "examples" / "creature";
const std::string S = kSeparatorText;

test::ProgramRun spritel(const std::vector<std::string>& args, const fs::path& cwd)
{
    return test::runProgram(SPRITEL_BINARY, args, cwd);
}

// Every file under `folder` (hidden ones too) with its bytes.
using Contents = std::map<std::string, Bytes>;
Contents contentsOf(const fs::path& folder)
{
    Contents files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && !entry.is_symlink())
            files[genericPathText(fs::relative(entry.path(), folder))] = readFile(entry.path());
    return files;
}

// The names of files added, removed or changed between two looks at a folder.
std::vector<std::string> changedFiles(const Contents& before, const Contents& after)
{
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : before)
        if (!after.contains(name) || after.at(name) != bytes)
            changed.push_back(name);
    for (const auto& [name, bytes] : after)
        if (!before.contains(name))
            changed.push_back(name);
    return changed;
}

std::vector<std::string> hiddenNamesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (const std::string name = displayPath(entry.path().filename()); name[0] == '.')
            names.push_back(name);
    return names;
}

// The example creature copied to t/ and built into t.def, as a user would before extracting.
class SpritelOutputs : public testing::Test {
protected:
    void SetUp() override
    {
        fs::copy(kCreature, dir / "t", fs::copy_options::recursive);
        const auto built = spritel({"build", "t/creature.h3l", "-o", "t.def", "-q", "-y"}, dir.path());
        ASSERT_EQ(built.exitCode, 0) << built.err;
    }

    test::TempDir dir;
};

// Extracting into the project's own folder would replace its bitmaps with pictures of another
// kind: refused with the first file and --force named, and nothing changes.
TEST_F(SpritelOutputs, ExtractIntoTheProjectsFolderIsRefusedAndChangesNothing)
{
    const auto before = contentsOf(dir.path());
    const auto run = spritel({"extract", "t.def", "-o", "t"}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("already exists"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--force"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.rfind("spritel: error: " + displayPath(fs::path("t") / ""), 0), 0u) << run.err;
    EXPECT_EQ(changedFiles(before, contentsOf(dir.path())), std::vector<std::string>{});

    const auto forced = spritel({"extract", "t.def", "-o", "t", "--force", "-q"}, dir.path());
    ASSERT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_NE(readFile(dir / "t" / "mossat01.bmp"), before.at("t/mossat01.bmp")) << "--force replaces";
    EXPECT_TRUE(hiddenNamesIn(dir / "t").empty());
}

// No command replaces what it reads, by its own name or through a link of either kind.
TEST_F(SpritelOutputs, OutputThatIsOneOfTheInputsIsRefused)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links cannot be made under Wine";
#endif
    fs::copy_file(dir / "t.def", dir / "c.def");
    // A DEF named like the project its extraction writes.
    fs::create_directory(dir / "x");
    fs::copy_file(dir / "t.def", dir / "x" / "piece.h3l");
    fs::create_symlink("c.def", dir / "link.png");
    fs::create_hard_link(dir / "c.def", dir / "hard.gif");
    fs::create_symlink(fs::path("t") / "creature.h3l", dir / "link.d");
    fs::create_directory(dir / "bmp");
    fs::copy_file(dir / "t" / "mossat01.bmp", dir / "bmp" / "mossat01.bmp");
    struct Case {
        std::vector<std::string> args;
        std::string error; // found in the message
    };
    const std::string build = "t/creature.h3l";
    const std::vector<Case> cases = {
        {{"build", build, "-o", "t.def", "--depfile", "t/creature.h3l"}, "the dependency file would replace the project's DefList"},
        {{"build", build, "-o", "t.def", "--depfile", "link.d"}, "the dependency file would replace the project's DefList"},
        {{"build", build, "-o", "t.def", "--depfile", "t.def"}, "the dependency file would replace the DEF file"},
        {{"build", build, "-o", "new.def", "--depfile", "new.def"}, "the dependency file would replace the DEF file"},
        {{"build", build, "-o", "t.def", "--depfile", "t/mossat01.bmp"}, "the dependency file would replace the bitmap of entry"},
        {{"preview", "c.def", "--sheet", "-o", "c.def"}, "the preview would replace the DEF file it shows"},
        {{"preview", "c.def", "--sheet", "-o", "link.png"}, "the preview would replace the DEF file it shows"},
        {{"preview", "c.def", "--group", "0", "-o", "hard.gif"}, "the preview would replace the DEF file it shows"},
        {{"extract", "x/piece.h3l", "-o", "x", "--force"}, "would replace the DEF file it reads"},
        {{"convert", "bmp/mossat01.bmp", "-o", "bmp", "--force"}, "would replace one of its inputs"},
    };
    const auto before = contentsOf(dir.path());
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& arg : c.args)
            shown += arg + " ";
        const auto run = spritel(c.args, dir.path());
        EXPECT_EQ(run.exitCode, 1) << shown;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << shown << "\n" << run.err;
        EXPECT_EQ(changedFiles(before, contentsOf(dir.path())), std::vector<std::string>{}) << shown;
        EXPECT_FALSE(fs::exists(dir / "new.def")) << shown;
    }
}

// A link standing in the output folder under an output's name is never written through: without
// --force it is refused, with it the link itself gives way and its target keeps its bytes.
TEST_F(SpritelOutputs, LinkInTheOutputFolderNeverHasItsTargetReplaced)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links cannot be made under Wine";
#endif
    test::writeText(dir / "victim.txt", "someone else's file");
    for (const bool force : {false, true}) {
        for (const std::string command : {"extract", "convert"}) {
            const fs::path out = dir / (command + (force ? "-forced" : ""));
            fs::create_directory(out);
            fs::create_symlink(dir / "victim.txt", out / "mossat01.bmp");
            std::vector<std::string> args = command == "extract"
                                                ? std::vector<std::string>{"extract", "t.def", "-o", out.string()}
                                                : std::vector<std::string>{"convert", "t/mossat02.bmp", "t/mossat01.bmp",
                                                                           "-o", out.string()};
            if (force)
                args.push_back("--force");
            const auto run = spritel(args, dir.path());
            const std::string shown = command + (force ? " --force" : "");
            EXPECT_EQ(test::readText(dir / "victim.txt"), "someone else's file") << shown;
            if (force) {
                EXPECT_EQ(run.exitCode, 0) << shown << "\n" << run.err;
                EXPECT_FALSE(fs::is_symlink(out / "mossat01.bmp")) << shown;
            } else {
                EXPECT_EQ(run.exitCode, 1) << shown;
                EXPECT_NE(run.err.find("mossat01.bmp: already exists"), std::string::npos) << shown << "\n" << run.err;
                EXPECT_TRUE(fs::is_symlink(out / "mossat01.bmp")) << shown;
                EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1) << shown;
            }
        }
    }
}

#ifndef _WIN32
// Another user prepares the folder and plants a link to a file of ours; we extract into it.
TEST_F(SpritelOutputs, LinkPlantedByAnotherUserNeverHasItsTargetReplaced)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second user needs root (to run a command as nobody)";
    if (!fs::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "setpriv is not installed";
    // The other user must reach the folder.
    fs::permissions(dir.path(), fs::perms::others_exec | fs::perms::others_read, fs::perm_options::add);
    const fs::path shared = dir / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all);
    test::writeText(dir / "ours.txt", "root's file");
    const auto planted = test::runProgram("/usr/bin/setpriv",
                                          {"--reuid=65534", "--regid=65534", "--clear-groups", "ln", "-s",
                                           (dir / "ours.txt").string(), (shared / "mosswk01.bmp").string()},
                                          dir.path());
    if (planted.exitCode != 0 || !fs::is_symlink(shared / "mosswk01.bmp"))
        GTEST_SKIP() << "nobody cannot write into the test folder here: " << planted.err;

    EXPECT_EQ(spritel({"extract", "t.def", "-o", "shared"}, dir.path()).exitCode, 1);
    EXPECT_EQ(spritel({"extract", "t.def", "-o", "shared", "--force", "-q"}, dir.path()).exitCode, 0);
    EXPECT_EQ(test::readText(dir / "ours.txt"), "root's file");
    EXPECT_FALSE(fs::is_symlink(shared / "mosswk01.bmp"));
}
#endif

// Past the usual limit of open files per process, extraction still works: each picture is
// closed before the next is made.
#ifndef _WIN32
TEST(SpritelExtractMany, MorePicturesThanOpenFilesAreWritten)
{
    test::TempDir dir;
    std::vector<std::string> entries;
    for (int i = 0; i < 120; ++i) {
        entries.push_back("f" + std::to_string(i) + ".bmp");
        writeBitmap(dir / entries.back(), test::figure(i));
    }
    entries.push_back(S);
    test::writeText(dir / "many.h3l", test::defListText(entries, std::nullopt));
    ASSERT_EQ(spritel({"build", "many.h3l", "-o", "many.def", "-q", "-y"}, dir.path()).exitCode, 0);

    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit few = before;
    few.rlim_cur = 64; // inherited by the program
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    const auto run = spritel({"extract", "many.def", "-o", "parts", "-q"}, dir.path());
    ::setrlimit(RLIMIT_NOFILE, &before);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "parts"), fs::directory_iterator()), 121);
}

// SIGINT at any moment of an extraction leaves either nothing in the folder or every file, and
// no temporary file.
TEST(SpritelExtractMany, InterruptedExtractionLeavesNothingOrEverything)
{
    test::TempDir dir;
    std::vector<std::string> entries;
    for (int i = 0; i < 200; ++i) {
        entries.push_back("f" + std::to_string(i) + ".bmp");
        writeBitmap(dir / entries.back(), test::figure(i));
    }
    test::writeText(dir / "many.h3l", test::defListText(entries, std::nullopt));
    ASSERT_EQ(spritel({"build", "many.h3l", "-o", "many.def", "-q", "-y"}, dir.path()).exitCode, 0);

    const auto extract = [&](const fs::path& out, std::chrono::microseconds interruptAfter) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::signal(SIGINT, SIG_DFL);
            if (::chdir(dir.path().c_str()) != 0)
                ::_exit(120);
            ::execl(SPRITEL_BINARY, SPRITEL_BINARY, "extract", "many.def", "-o", out.c_str(), "-q",
                    static_cast<char*>(nullptr));
            ::_exit(121);
        }
        if (interruptAfter.count() > 0) {
            std::this_thread::sleep_for(interruptAfter);
            ::kill(child, SIGINT);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    };
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(extract(dir / "whole", {}), 0);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const std::size_t all = 201;

    for (int step = 1; step <= 10; ++step) {
        const fs::path out = dir / ("cut" + std::to_string(step));
        const int status = extract(out, whole * step / 10);
        std::size_t files = 0;
        if (fs::exists(out))
            files = static_cast<std::size_t>(std::distance(fs::directory_iterator(out), fs::directory_iterator()));
        EXPECT_TRUE(files == 0 || files == all) << "interrupted at " << step << "/10: " << files << " files";
        // A signal that comes during the renames is acted on once they are done: the run then
        // ends by the signal with every file in place. A run that succeeded wrote them all.
        const bool succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        const bool interrupted = WIFSIGNALED(status) && WTERMSIG(status) == SIGINT;
        EXPECT_TRUE(succeeded || interrupted) << "at " << step << "/10: status " << status;
        if (succeeded) {
            EXPECT_EQ(files, all) << "at " << step << "/10";
        }
        if (files == all) {
            EXPECT_EQ(changedFiles(contentsOf(dir / "whole"), contentsOf(out)), std::vector<std::string>{})
                << "at " << step << "/10";
        }
    }
}

// A temporary file of a run that was killed is named by check and removed by the next build.
TEST_F(SpritelOutputs, TemporaryFileOfAKilledRunIsReportedThenRemoved)
{
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string left = ".creature.def.spritel-tmp-" + std::to_string(ended) + "-0123456789ab";
    test::writeText(dir / "t" / left, std::string(1000, 'x'));

    const auto check = spritel({"check", "t/creature.h3l"}, dir.path());
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_NE(check.out.find(left + ": a temporary file left by a run that was stopped"), std::string::npos) << check.out;
    EXPECT_TRUE(fs::exists(dir / "t" / left)) << "check changes nothing";

    ASSERT_EQ(spritel({"build", "t/creature.h3l", "-q", "-y"}, dir.path()).exitCode, 0);
    EXPECT_FALSE(fs::exists(dir / "t" / left));
    EXPECT_TRUE(hiddenNamesIn(dir / "t").empty());
}
#endif

} // namespace
} // namespace spritel
