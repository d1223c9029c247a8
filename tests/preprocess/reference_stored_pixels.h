// The implementation before the word-wise scans, unchanged but for its namespace: the fast one
// must match it bit for bit (see the randomised sameness tests).
#pragma once

#include "core/bitmap.h"

#include <cstdint>
#include <vector>

namespace spritel::reference {

// The pixels laid out the way the shadow and border walks address them: stored rows bottom-up,
// each `stride()` bytes long, the row padding zero. Position u * stride + w is byte w of stored
// row u; positions at or past the end read 0 and writes there are dropped, so the walks may run
// past the last row without checks of their own.
//
// The walks count rows and columns in 16 bits, so only the bottom `walkHeight()` stored rows are
// held; rows above them (pictures taller than 65,535 rows) are left as they are.
class StoredPixels {
public:
    explicit StoredPixels(const Bitmap& bitmap);

    std::uint64_t stride() const { return stride_; }
    std::uint16_t walkWidth() const { return walkWidth_; }   // W: low 16 bits of the width
    std::uint16_t walkHeight() const { return walkHeight_; } // H: low 16 bits of the height

    std::uint8_t get(std::uint64_t position) const
    {
        return position < bytes_.size() ? bytes_[static_cast<std::size_t>(position)] : 0;
    }

    void set(std::uint64_t position, std::uint8_t value)
    {
        if (position < bytes_.size())
            bytes_[static_cast<std::size_t>(position)] = value;
    }

    // Writes the held rows back into `bitmap` (the one this was built from); padding is dropped.
    void copyTo(Bitmap& bitmap) const;

private:
    std::uint64_t stride_;
    std::uint16_t walkWidth_;
    std::uint16_t walkHeight_;
    std::vector<std::uint8_t> bytes_;
};

} // namespace spritel::reference
