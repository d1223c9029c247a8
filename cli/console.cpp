#include "cli/console.h"

#include <iostream>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace spritel::cli {

namespace {

bool stderrIsTerminal()
{
#ifdef _WIN32
    return _isatty(2) != 0;
#else
    return isatty(STDERR_FILENO) == 1;
#endif
}

std::size_t stderrColumns()
{
#ifndef _WIN32
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
#endif
    return 80;
}

} // namespace

Console processConsole()
{
    const bool terminal = stderrIsTerminal();
    return Console{std::cout, std::cerr, terminal, terminal ? stderrColumns() : 80};
}

} // namespace spritel::cli
