/*
 * Runs a program as a child process and hands back its exit code and output. runProgram makes a
 * temporary folder, lets the platform's run send stdout and stderr to two files there and wait for
 * the end, and only then reads the files back. The PATH search at the end is independent of this
 * and starts nothing.
 */
#include "tests/cli/run_program.h"

#include "core/command_word.h"
#include "core/file_io.h"
#include "tests/support/test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

namespace spritel::test {

namespace {

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// After an erase, at stands on the line feed, so the search goes on from there. A carriage return
// with no line feed behind it stays: "a\r\r\n" becomes "a\r\n".
std::string withLineFeeds(std::string text)
{
    std::string::size_type at = 0;
    while ((at = text.find("\r\n", at)) != std::string::npos)
        text.erase(at, 1);
    return text;
}

#ifdef _WIN32

int run(const std::filesystem::path& program, const std::vector<std::string>& args, const std::filesystem::path& cwd,
        const std::filesystem::path& out, const std::filesystem::path& err)
{
    // Quoted as the C runtime splits a command line.
    std::string line = commandWord(displayPath(program));
    for (const auto& arg : args)
        line += " " + commandWord(arg);
    // CreateProcessW may write into the command line buffer, so it gets a string of its own, not a
    // constant.
    std::wstring commandLine = pathFromText(line).wstring();

    // The child can use the three handles only because they are made inheritable here and
    // CreateProcessW is told to pass handles on.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const auto create = [&](const std::filesystem::path& path, DWORD access, DWORD disposition) {
        return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, disposition,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = create(L"NUL", GENERIC_READ, OPEN_EXISTING);
    startup.hStdOutput = create(out, GENERIC_WRITE, CREATE_ALWAYS);
    startup.hStdError = create(err, GENERIC_WRITE, CREATE_ALWAYS);
    PROCESS_INFORMATION process{};
    // Stays -1 when the process cannot be started, which is also the default in ProgramRun.
    DWORD exitCode = static_cast<DWORD>(-1);
    if (::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, cwd.c_str(),
                         &startup, &process)) {
        ::WaitForSingleObject(process.hProcess, INFINITE);
        ::GetExitCodeProcess(process.hProcess, &exitCode);
        ::CloseHandle(process.hProcess);
        ::CloseHandle(process.hThread);
    }
    for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
        ::CloseHandle(handle);
    return static_cast<int>(exitCode);
}

#else

int run(const std::filesystem::path& program, const std::vector<std::string>& args, const std::filesystem::path& cwd,
        const std::filesystem::path& out, const std::filesystem::path& err)
{
    // With && the program does not start when cd fails; the redirections belong to the program
    // alone.
    std::string command = "cd " + commandWord(cwd.string()) + " && " + commandWord(program.string());
    for (const auto& arg : args)
        command += " " + commandWord(arg);
    command += " </dev/null >" + commandWord(out.string()) + " 2>" + commandWord(err.string());
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#endif

} // namespace

ProgramRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& cwd)
{
    TempDir streams; // kept apart from the folder the program works in
    ProgramRun result;
    result.exitCode = run(program, args, cwd, streams / "out", streams / "err");
    result.outBytes = fileText(streams / "out");
    result.out = withLineFeeds(result.outBytes);
    result.err = withLineFeeds(fileText(streams / "err"));
    return result;
}

bool programOnPath(const std::string& program)
{
#ifdef _WIN32
    constexpr char separator = ';';
#else
    constexpr char separator = ':';
#endif
    // An unset PATH counts as an empty one, so the answer is false.
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        const auto end = folders.find(separator);
        const std::filesystem::path folder(folders.substr(0, end));
        // The overload with an error code does not throw on a folder it cannot look into; the
        // search goes on with the next one.
        std::error_code error;
        if (!folder.empty() && std::filesystem::is_regular_file(folder / program, error))
            return true;
        // After the last folder end is npos, and npos + 1 would wrap to 0 and search the same
        // folder forever.
        folders = end == std::string_view::npos ? std::string_view() : folders.substr(end + 1);
    }
    return false;
}

} // namespace spritel::test
