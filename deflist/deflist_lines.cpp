/*
 * Cuts a text into views of its lines; the views point into the caller's buffer, which must
 * outlive them.
 */
#include "deflist/deflist_lines.h"

namespace spritel {

std::vector<std::string_view> splitDefListLines(std::string_view text)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());

    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        // Going on would compute npos + 1, which wraps to 0, and the loop would never end.
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace spritel
