#pragma once

// Run-length encoded BMP pixels (RLE8: compression 1, 8 bits per pixel; RLE4: compression 2,
// 4 bits per pixel).

#include "core/bitmap.h"
#include "core/bmp_header.h"

#include <cstddef>
#include <span>
#include <string>

namespace spritel {

// Decodes the stream that starts at the header's pixel-data offset into `bitmap`, which is given
// the header's size (its storage reused) and reads index 0 wherever the stream writes nothing
// (rows ended early, delta jumps). Rows go bottom-up, the only order an RLE picture may have. The
// whole stream is checked before the picture is allocated, so a damaged stream costs no memory
// of the size its header declares.
//
// The stream is pairs of bytes: (n > 0, v) is a run of n pixels of v (RLE4: alternating v's high
// and low nibble); (0, 0) ends the row; (0, 1) ends the picture; (0, 2, dx, dy) moves dx pixels
// right and dy rows up; (0, n >= 3) is followed by n pixels as stored (RLE4: two a byte, high
// nibble first), padded to an even byte count.
//
// A run (encoded or absolute) that passes the end of its row is cut there and the rest dropped,
// never wrapped onto the next row, as other readers do (some writers put such runs into the row
// padding of odd widths); the result counts them.
//
// Damage is an Error "<name>: byte <offset>: <what>", the offset being where the faulty pair
// starts in the file and rows counted from the top of the picture, 0 first, as in Bitmap:
// - a run that comes after the last row;
// - a delta that would land past the picture's right edge or above its top row;
// - a stream cut short: the file ends inside a pair, an absolute run or a delta, or before the
//   end-of-picture mark while rows are left. A stream whose every row has been ended (0, 0)
//   needs no end-of-picture mark after it.
// An end of row after the last row writes nothing and is taken.
struct RleCutRuns {
    std::size_t count = 0; // runs cut at the end of their row
    std::size_t first = 0; // file offset of the first one's pair
};
RleCutRuns decodeBmpRle(std::span<const std::uint8_t> file, const BmpHeader& header, const std::string& name,
                        Bitmap& bitmap);

// The checks and the count of decodeBmpRle without the pixels: nothing of the picture's size is
// allocated.
RleCutRuns checkBmpRle(std::span<const std::uint8_t> file, const BmpHeader& header, const std::string& name);

} // namespace spritel
