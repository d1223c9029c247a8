#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace spritel {

// What a frame-section line that ends in "+" stands for: a group's last frame followed by the
// end of its group.
struct GroupMarker {
    std::string path;                   // the frame path; empty for a line that is only a marker
    std::optional<std::uint8_t> number; // the group number; none for the old form "...bmp+"
};

// The reading of a "+" line, or why it is not a group marker (then `fault` is set).
struct GroupMarkerReading {
    GroupMarker marker;
    std::string fault;
};

// Reads a line that ends in "+", in this order:
//  0. a frame inside a file ("hero.aseprite#3", core/frame_reference.h), one or more blanks and a
//     number -> that frame and the number;
//  1. old form: the character before the "+" is "p" -> the line less its "+", no number;
//  2. saved form: the "p" of ".bmp" with exactly three, then exactly four characters between it
//     and the "+" -> the path up to that "p", the number from the last three characters before
//     the "+" after their leading blanks;
//  3. otherwise a path ending in "p", one or more blanks, an optional sign, digits and "+" (one
//     blank and a one-digit number, three-digit numbers);
//  4. a line of blanks, a number and "+" only: what a save writes for a separator entry that
//     stands first or right after another one -> an empty path and the number.
// "p" stands for "p" or "P", and for the end of "png" in any letter case. Group numbers must lie
// in 0..255. Anything else is a fault.
GroupMarkerReading readGroupMarker(std::string_view line);

} // namespace spritel
