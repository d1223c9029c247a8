#pragma once

#include <cstddef>
#include <ostream>

namespace spritel::cli {

// Where a command writes, and whether its error stream is a terminal (progress is drawn only
// there). Tests hand in string streams.
struct Console {
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal = false;
    std::size_t columns = 80; // the terminal's width
};

// The process's own standard streams, with the terminal looked up on stderr.
Console processConsole();

} // namespace spritel::cli
