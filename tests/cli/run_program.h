#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace spritel::test {

struct ProgramRun {
    int exitCode = -1; // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` with `args` in the folder `cwd`, without standard input, and collects its exit
// code and what it wrote to stdout and stderr.
ProgramRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& cwd);

} // namespace spritel::test
