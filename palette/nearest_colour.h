#pragma once

#include "core/bitmap.h"

#include <cstdint>
#include <vector>

namespace spritel {

// The palette entry nearest to a colour among entries 8..255, by squared Euclidean distance in
// RGB (the lowest index on a tie). The entries are kept sorted by red, and a search walks out from
// the colour's own red in both directions until the red difference alone is farther than the best
// entry so far. Answers are remembered in a small hash table keyed by the colour, so a frame of a
// few thousand distinct colours costs a few thousand searches; a colour that lost its slot to
// another is searched again and gives the same answer.
class NearestColour {
public:
    explicit NearestColour(const Palette& palette);
    std::uint8_t find(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

private:
    struct Slot {
        std::uint32_t rgb = kEmpty;
        std::uint8_t index = 0;
    };
    static constexpr std::uint32_t kEmpty = 0xffffffff; // no 24-bit colour has this key
    static constexpr int kSlotBits = 15;

    std::uint8_t search(int red, int green, int blue) const;

    struct Entry {
        int red, green, blue, index;
    };
    std::vector<Entry> byRed_;
    std::vector<Slot> slots_;
};

} // namespace spritel
