#pragma once

// Frame records written the way other encoders may write them: the same pixels, other bytes than
// ours. Tests make their lenient-reading fixtures with these, so every such record is known to
// stand for the pixels it was made from.

#include "core/bitmap.h"
#include "core/bytes.h"

#include <cstddef>

namespace spritel::test {

struct OtherRowSegments {
    bool shareIdenticalRows = false; // a row like an earlier one points at that row's data
    bool rowsLastFirst = false;      // the rows' data stored from the last row up
    bool literalsForAll = false;     // every pixel in literals, indices 0-7 too
    std::size_t longestRun = 254;    // up to 256
    std::size_t longestLiteral = 255; // up to 256
    Bytes trailing{};                // bytes after the last row, counted in the data size
};

// A format 1 record whose stored box is `box` (margins 0, canvas the box's size).
Bytes encodeRowSegmentsOtherwise(const Bitmap& box, const OtherRowSegments& how);

struct OtherBlockSegments {
    bool shareIdenticalBlocks = false; // a block like an earlier one points at that block's data
    bool literalsForAll = false;       // every pixel in literals, indices 0-6 too
    int longestSegment = 32;           // 1 to 32
    std::uint8_t padding = 0;          // the index of the columns past the width
    Bytes trailing{};                  // bytes after the last block, counted in the data size
    bool lastEntryAtBlocksEnd = false; // the table's last entry before the trailing bytes
};

// A format 3 record of `box` (full width, margins 0).
Bytes encodeBlockSegmentsOtherwise(const Bitmap& box, const OtherBlockSegments& how);

} // namespace spritel::test
