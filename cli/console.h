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
    bool outIsTerminal = false; // text from files shown there is escaped even where a program would want it raw
    bool outColour = false;   // "error:" and "warning:" may be coloured on the stream
    bool errColour = false;
};

// Whether to colour a stream: only a terminal, and never when NO_COLOR is set to a non-empty
// text (https://no-color.org) or the terminal says it is "dumb". The arguments are getenv()'s.
bool colourWanted(bool isTerminal, const char* noColor, const char* term);

// The process's own standard streams, with the terminal looked up on stderr and the colours on
// each stream.
Console processConsole();

// Makes the process's standard output take bytes as they are, for a DEF file written there
// (Windows otherwise turns each line feed into a carriage return and line feed).
void useBinaryStandardOutput();

} // namespace spritel::cli
