/*
 * Answers nearest-colour queries against a palette's colour entries by a pruned search behind a
 * cache. The constructor copies the entries and sorts them by red; find looks in the colour's
 * cache slot and calls search only on a miss. Because find writes to the slots, threads must not
 * share one object without a lock.
 */
#include "palette/nearest_colour.h"

#include "palette/colour_mapping.h"

#include <algorithm>
#include <limits>

namespace spritel {

NearestColour::NearestColour(const Palette& palette) : slots_(std::size_t{1} << kSlotBits)
{
    for (int i = kFirstColourIndex; i < 256; ++i) {
        const auto& e = palette[static_cast<std::size_t>(i)];
        byRed_.push_back({e.red, e.green, e.blue, i});
    }
    std::sort(byRed_.begin(), byRed_.end(),
              [](const Entry& a, const Entry& b) { return a.red != b.red ? a.red < b.red : a.index < b.index; });
}

std::uint8_t NearestColour::find(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    const std::uint32_t rgb = (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
    // The product wraps at 32 bits and the shift keeps its top 15, so the slot number is 0..32767,
    // within the table.
    auto& slot = slots_[(rgb * 2654435761u) >> (32 - kSlotBits)];
    if (slot.rgb != rgb) {
        slot.rgb = rgb;
        slot.index = search(red, green, blue);
    }
    return slot.index;
}

std::uint8_t NearestColour::search(int red, int green, int blue) const
{
    int best = 256;
    int bestDistance = std::numeric_limits<int>::max();
    auto consider = [&](const Entry& e) {
        const int distance = (e.red - red) * (e.red - red) + (e.green - green) * (e.green - green)
            + (e.blue - blue) * (e.blue - blue);
        // The walk does not meet entries in index order, so a tie has to compare indices.
        if (distance < bestDistance || (distance == bestDistance && e.index < best)) {
            best = e.index;
            bestDistance = distance;
        }
    };
    // An entry whose red alone is farther than the best distance cannot win, nor can any entry
    // beyond it on the same side; an equal one still can, by a lower index.
    auto outOfReach = [&](const Entry& e) { return (e.red - red) * (e.red - red) > bestDistance; };

    // Entries from start on have at least the wanted red, those before it less. For (100,0,0) with
    // entries (90,0,0), (104,0,0) and (130,0,0), the walk takes 104 first at distance 16; then 90
    // and 130 are out of reach by red alone, at 100 and 900.
    const auto start = std::lower_bound(byRed_.begin(), byRed_.end(), red,
                                        [](const Entry& e, int r) { return e.red < r; });
    auto up = start;
    auto down = start;
    bool upOpen = up != byRed_.end();
    bool downOpen = down != byRed_.begin();
    while (upOpen || downOpen) {
        if (upOpen) {
            if (outOfReach(*up)) {
                upOpen = false;
            } else {
                consider(*up);
                upOpen = ++up != byRed_.end();
            }
        }
        if (downOpen) {
            if (outOfReach(*(down - 1))) {
                downOpen = false;
            } else {
                consider(*--down);
                downOpen = down != byRed_.begin();
            }
        }
    }
    return static_cast<std::uint8_t>(best);
}

} // namespace spritel
