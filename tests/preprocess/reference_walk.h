// The implementation before the word-wise scans, unchanged but for its namespace: the fast one
// must match it bit for bit (see the randomised sameness tests).
#pragma once

#include "tests/preprocess/reference_stored_pixels.h"

#include <cstdint>

namespace spritel::reference {

// The walk every shadow and border pass makes: stored rows u = 1 .. H, and in each row the bytes
// w = 2 .. W. Stored row 0 and bytes 0 and 1 are therefore never sources, row H lies past the
// last stored row, and with W equal to the stride the last byte visited is the first pixel of
// the next row. Existing shadows were drawn by exactly this walk, so it must not be "fixed".
template <typename RowVisit>
void forEachWalkRow(const StoredPixels& pixels, RowVisit&& visit)
{
    for (std::uint32_t u = 1; u <= pixels.walkHeight(); ++u)
        visit(u);
}

template <typename ByteVisit>
void forEachWalkByte(const StoredPixels& pixels, ByteVisit&& visit)
{
    for (std::uint32_t w = 2; w <= pixels.walkWidth(); ++w)
        visit(w);
}

} // namespace spritel::reference
