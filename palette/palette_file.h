#pragma once

#include "core/bitmap.h"

#include <filesystem>
#include <span>
#include <string>

namespace spritel {

// Reads the one palette a project's true-colour frames are mapped onto. The kind is told by the
// file's first bytes, not its name:
//   - JASC-PAL text: "JASC-PAL", "0100", the colour count, then one "r g b" line per colour;
//   - RIFF PAL: "RIFF" <size> "PAL " with a "data" chunk holding version 0x0300, the colour count
//     and r, g, b, flags per colour (other chunks are skipped);
//   - GIMP palette: "GIMP Palette", optional "Name:" and "Columns:" lines, '#' comments, blank
//     lines, and "r g b [name]" lines;
//   - anything else is read as a picture, and an indexed picture gives its own palette (a
//     true-colour picture has none and is refused).
// Colours fill entries from 0 up, with reserved bytes 0; entries past the file's colours stay zero.
// More than 256 colours, no colour at all, a value outside 0..255 or a cut-short file throws Error
// naming the file and the line (text kinds) or byte offset (RIFF) where it went wrong.
Palette readPaletteFile(const std::filesystem::path& path);

// The same for the three palette file kinds held in memory; `name` appears in every message.
// Throws Error when `file` is none of them.
Palette parsePaletteFile(std::span<const std::uint8_t> file, const std::string& name);

// True when `file` starts like one of the three palette file kinds above.
bool looksLikePaletteFile(std::span<const std::uint8_t> file);

} // namespace spritel
