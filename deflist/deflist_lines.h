#pragma once

#include <string_view>
#include <vector>

namespace spritel {

// The lines of a DefList's text, without their line ends. Lines end in CR LF or in LF alone; the
// last line may lack its line end. A UTF-8 byte-order mark in front of the first line is dropped,
// so that a file saved by an editor that adds one still reads the same.
std::vector<std::string_view> splitDefListLines(std::string_view text);

} // namespace spritel
