#pragma once

// A frame entry may name one frame inside a file rather than a whole picture:
//   hero.aseprite#12     frame 12 of an Aseprite file (counted from 1, as Aseprite shows them)
//   sheet.png#32,0,32,32 the cell at x 32, y 0, 32 x 32 pixels, of a sheet (any picture)
// Whether a text is a reference is told by its form alone, never by what is on disk, so a list
// reads, saves and shows the same wherever it is opened.

#include "core/sheet_grid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace spritel {

struct FrameReference {
    std::string file;                     // the text before the last '#'
    std::optional<std::uint32_t> frame;   // "#N": an Aseprite frame, from 1
    std::optional<PixelRect> cell;        // "#X,Y,W,H": a rectangle of a picture
};

// The reference a text makes: a non-empty file part, '#', then a frame number from 1 or four
// numbers (x and y from 0, width and height from 1) split by ','. Digits only, no sign or blank.
std::optional<FrameReference> parseFrameReference(std::string_view text);

// True when `text` has the form above (the DefList keeps such lines as they are).
bool isFrameReference(std::string_view text);

// The entry text of frame `frame` (from 1), and of `cell`, of `file`.
std::string frameReferenceText(std::string_view file, std::uint32_t frame);
std::string frameReferenceText(std::string_view file, const PixelRect& cell);

// `stem` cut so that it and `number`, zero-padded to `digits`, fit the 8 characters a frame name
// keeps of a file name (counted in characters, never cutting one in half), then the number:
// ("hero-sheet", 3, 2) -> "hero-s03".
std::string numberedStem(std::string_view stem, std::size_t number, std::size_t digits);

// What a DEF's frame name is made from for a reference: the file's name without its extension,
// cut so that it and `number` (two digits at least) fit the 8 characters a name keeps, with
// ".bmp" after it, so that the frames of one file get names of their own ("hero.aseprite#3",
// number 3 -> "hero03.bmp").
std::string referenceNameText(std::string_view file, std::uint32_t number);

// What the DEF name of the list's frame `frameNumber` (from 1, separators not counted) is made
// from: the entry's text, or for a reference referenceNameText with its Aseprite frame number,
// or for a cell the frame's number.
std::string frameNameSource(std::string_view entryText, std::size_t frameNumber);

} // namespace spritel
