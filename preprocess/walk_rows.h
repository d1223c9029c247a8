#pragma once

#include "core/bitmap.h"

#include <cstdint>
#include <vector>

namespace spritel {

// The picture the way the shadow and border walks address it, worked on in place: stored rows
// bottom-up, each stride() bytes long (the BMP row length), so position u * stride + w is byte w
// of stored row u. Padding bytes are kept here, starting at 0; positions at or past the held rows
// read 0 and writes there are dropped.
//
// The walk: stored rows u = 1 .. H, and in each row the bytes w = 2 .. W, with W and H the low
// 16 bits of the width and height (only the bottom H rows are held; rows above them are left as
// they are). Stored row 0 and bytes 0 and 1 are therefore never sources, row H lies past the
// last held row, and with W equal to the stride the last byte visited is the first pixel of the
// next row. Existing shadows were drawn by exactly this walk, so it must not be "fixed".
//
// In a row, the walked bytes are the row's own columns 2 .. walkedEnd() - 1, then, when
// visitsExtraByte(), position u * stride + W: the first padding byte or the next row's first
// pixel. Row passes work on the columns a word at a time and visit that byte on its own.
class WalkRows {
public:
    explicit WalkRows(Bitmap& bitmap);

    std::uint64_t stride() const { return stride_; }
    std::uint32_t walkWidth() const { return walkWidth_; }   // W
    std::uint32_t walkHeight() const { return walkHeight_; } // H
    std::uint32_t walkedEnd() const { return walkedEnd_; }
    bool visitsExtraByte() const { return visitsExtraByte_; }

    bool held(std::uint64_t u) const { return u < walkHeight_; }

    // The width pixels of held stored row u.
    std::uint8_t* row(std::uint64_t u) { return rows_ - static_cast<std::ptrdiff_t>(u * width_); }

    std::uint8_t get(std::uint64_t position) const;
    void set(std::uint64_t position, std::uint8_t value);

    // Whether any byte row u's walk visits is not 0.
    bool walkSeesPixels(std::uint32_t u) const;

private:
    // Where `position` is held: a pixel, a padding byte, or nowhere (past the held rows).
    std::uint8_t* at(std::uint64_t position);
    const std::uint8_t* at(std::uint64_t position) const { return const_cast<WalkRows*>(this)->at(position); }

    std::uint8_t* rows_ = nullptr; // stored row 0
    std::uint64_t width_ = 0;
    std::uint64_t stride_ = 0;
    std::uint32_t walkWidth_ = 0;
    std::uint32_t walkHeight_ = 0;
    std::uint32_t walkedEnd_ = 2;
    bool visitsExtraByte_ = false;
    std::vector<std::uint8_t> padding_; // stride - width bytes per held row
};

// Every byte of target[0, n) that is 0 where source[0, n) is not becomes `shade`; a word at a
// time, skipping words where the source is all 0. target may start before source in the same
// row (then it is read and written behind the source, as the walk would).
void shadeUnder(const std::uint8_t* source, std::uint8_t* target, std::size_t n, std::uint8_t shade);

} // namespace spritel
