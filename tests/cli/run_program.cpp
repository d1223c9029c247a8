#include "tests/cli/run_program.h"

#include "tests/support/test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace spritel::test {

namespace {

std::string shellQuoted(const std::string& text)
{
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

ProgramRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& cwd)
{
    TempDir streams; // kept apart from the folder the program works in
    std::string command = "cd " + shellQuoted(cwd.string()) + " && " + shellQuoted(program.string());
    for (const auto& arg : args)
        command += " " + shellQuoted(arg);
    command += " </dev/null >" + shellQuoted((streams / "out").string()) + " 2>" + shellQuoted((streams / "err").string());

    const int status = std::system(command.c_str());
    ProgramRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = fileText(streams / "out");
    run.err = fileText(streams / "err");
    return run;
}

} // namespace spritel::test
