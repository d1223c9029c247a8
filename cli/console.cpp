/*
 * Finds out what the process's output streams can show: terminal or not, width and colour.
 * Standard output and the error stream are judged separately, so redirecting one leaves the
 * other's colours alone.
 */
#include "cli/console.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace spritel::cli {

namespace {

bool isTerminal(int descriptor)
{
#ifdef _WIN32
    return _isatty(descriptor) != 0;
#else
    return isatty(descriptor) == 1;
#endif
}

std::size_t stderrColumns()
{
#ifndef _WIN32
    winsize size{};
    // Some terminals report a width of 0, which falls through to 80 columns.
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
#endif
    return 80;
}

} // namespace

bool colourWanted(bool isTerminal, const char* noColor, const char* term)
{
    // An empty NO_COLOR counts as not set.
    if (!isTerminal || (noColor && *noColor))
        return false;
    return !(term && std::string_view(term) == "dumb");
}

Console processConsole()
{
    const bool terminal = isTerminal(2);
    const char* noColor = std::getenv("NO_COLOR");
    const char* term = std::getenv("TERM");
    return Console{std::cout, std::cerr, terminal, terminal ? stderrColumns() : 80, isTerminal(1),
                   colourWanted(isTerminal(1), noColor, term), colourWanted(terminal, noColor, term)};
}

void useBinaryStandardOutput()
{
#ifdef _WIN32
    // Text already buffered must go out before the mode changes.
    std::cout.flush();
    ::_setmode(1, _O_BINARY);
#endif
}

} // namespace spritel::cli
