#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace spritel::cli {

// The one line drawn on a terminal while a build runs: a bar for how far it is (values above 100
// show as 100), the percentage and the frame being encoded, cut to `columns` - 1 characters so
// that it never wraps.
std::string progressLine(int percent, std::size_t frame, std::size_t frameCount, std::string_view entry,
                         std::size_t columns);

} // namespace spritel::cli
