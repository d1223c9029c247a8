#include "cli/command_line.h"
#include "core/output_file.h"

#include <iostream>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifdef _WIN32
#include <windows.h>

namespace {

// Windows hands a program its arguments in the system's code page, which cannot hold every file
// name; the wide ones can, and the program works in UTF-8 throughout.
std::vector<std::string> utf8Arguments()
{
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; wide && i < count; ++i) {
        const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
        if (size > 1)
            ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), size, nullptr, nullptr);
        arguments.push_back(std::move(text));
    }
    ::LocalFree(wide);
    return arguments;
}

} // namespace
#endif

int main(int argc, char** argv)
{
    std::vector<const char*> args(argv, argv + argc);
#ifdef _WIN32
    // Messages are UTF-8: the console shows them so while we run, and the code page it had after.
    const UINT consoleCodePage = ::GetConsoleOutputCP();
    ::SetConsoleOutputCP(CP_UTF8);
    const auto utf8 = utf8Arguments();
    args.clear();
    for (const auto& argument : utf8)
        args.push_back(argument.c_str());
#endif
#ifdef __GLIBC__
    // Frames and pictures of some hundred KiB are allocated and freed one after the other, each
    // of them mapped and unmapped by glibc's defaults: a page fault for every page touched and a
    // flush of every core's address cache for every picture. Freed blocks are kept for the next.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
    // An interrupted build leaves no temporary file behind.
    spritel::removeStagedFilesOnSignals();
    auto console = spritel::cli::processConsole();
    const int exitCode = spritel::cli::runSpritel(static_cast<int>(args.size()), args.data(), console);
#ifdef _WIN32
    std::cout.flush();
    std::cerr.flush();
    if (consoleCodePage != 0)
        ::SetConsoleOutputCP(consoleCodePage);
#endif
    return exitCode;
}
