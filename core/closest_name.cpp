/*
 * Scores a typed text against each known name with a table of edit costs filled row by row, and
 * keeps the nearest name within a limit.
 */
#include "core/closest_name.h"

#include "core/ascii_text.h"

#include <algorithm>

namespace spritel {

std::size_t editDistance(std::string_view a, std::string_view b)
{
    // Three rows of the table are enough: a swap looks two rows back.
    std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = asciiLower(a[i - 1]) == asciiLower(b[j - 1]);
            row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
            // A swap adds one edit to the cost of what precedes both pairs: "ab" to "ba" is 1,
            // where two replacements would be 2.
            if (i > 1 && j > 1 && asciiLower(a[i - 1]) == asciiLower(b[j - 2]) && asciiLower(a[i - 2]) == asciiLower(b[j - 1]))
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        std::swap(before, previous);
        std::swap(previous, row);
    }
    return previous[b.size()];
}

std::optional<std::string> closestName(std::string_view text, const std::vector<std::string>& names)
{
    // The division rounds down: 5 characters allow 1 edit, 6 allow 2.
    const std::size_t allowed = std::max<std::size_t>(1, text.size() / 3);
    std::optional<std::string> best;
    std::size_t bestDistance = allowed + 1;
    for (const auto& name : names) {
        const std::size_t d = editDistance(text, name);
        // Strictly less, so of equally near names the first listed stays.
        if (d < bestDistance) {
            best = name;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace spritel
