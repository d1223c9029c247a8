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

// make and ninja, which some tests drive, are the system's own programs; the Windows build's tests
// run under Wine without Windows versions of them.
#ifdef _WIN32
inline constexpr bool kMakeAndNinjaRun = false;
#else
inline constexpr bool kMakeAndNinjaRun = true;
#endif

} // namespace spritel::test
