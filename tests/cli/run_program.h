#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace spritel::test {

struct ProgramRun {
    int exitCode = -1; // -1 when the program did not exit normally
    std::string out; // as text: lines end in "\n" on every system
    std::string err;
    std::string outBytes; // stdout exactly as written
};

// Runs `program` with `args` in the folder `cwd`, without standard input, and collects its exit
// code and what it wrote to stdout and stderr.
ProgramRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& cwd);

// Whether `program` is an executable file in a folder of PATH.
bool programOnPath(const std::string& program);

} // namespace spritel::test

// For a test that drives one of the system's programs (make, ninja). On Linux scripts/install-deps
// installs it, so a missing one is a fault of the machine's set-up: the test fails and names the
// Debian package to install. The Windows build's tests run under Wine, where there are no Windows
// versions of these programs: the test is skipped.
#ifdef _WIN32
#define SPRITEL_NEEDS_PROGRAM(program, package) GTEST_SKIP() << "no " << (program) << " for this system"
#else
#define SPRITEL_NEEDS_PROGRAM(program, package)                                                                \
    if (spritel::test::programOnPath(program)) {                                                               \
    } else                                                                                                     \
        GTEST_FAIL() << "needs the program " << (program) << " (Debian package " << (package)                      \
                 << "; scripts/install-deps installs it)"
#endif

namespace spritel::test {

} // namespace spritel::test
