#pragma once

// Where a frame entry's pixels come from: a whole BMP or PNG picture, a one-frame Aseprite file,
// one frame of an Aseprite file, or a cell of a sheet (core/frame_reference.h gives the forms).
// Everything that reads a frame (the build, the checks, the window's preview) reads it here, so
// that each kind of entry reads the same everywhere.

#include "core/aseprite_reader.h"
#include "core/bitmap.h"
#include "core/picture.h"
#include "core/project.h"
#include "core/sheet_grid.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace spritel {

struct FrameSource {
    std::filesystem::path file;                 // the file that is read
    std::optional<std::uint32_t> asepriteFrame; // one frame of an Aseprite file, from 1
    std::optional<PixelRect> cell;              // one cell of a picture

    // True when the entry names part of its file.
    bool isPart() const { return asepriteFrame || cell; }
    // The file's path as messages show it, with the part after '#'.
    std::string name() const;
};

// The source an entry's text names, relative to the project's folder (or to `folder`).
FrameSource frameSource(const std::filesystem::path& folder, const std::string& entryText);
FrameSource frameSource(const Project& project, const std::string& entryText);

// The frames a whole file holds: each frame of an Aseprite file, else the file as one frame.
// Reads an Aseprite file's headers (throws Error naming it when they are damaged).
std::vector<FrameSource> framesOfFile(const std::filesystem::path& file);

// The pixels of a frame, with what an Aseprite file's role layers say about it (nothing for
// other sources): where a `shadow` layer has pixels, and whether a `border` layer has any.
struct FramePicture {
    Picture picture;
    std::vector<std::uint8_t> shadowMask; // as AsepriteFrame::shadowMask
    bool border = false;
};

// The frame from its file's bytes. An indexed Aseprite sprite's transparent index becomes index 0
// where nothing is drawn (a sprite whose transparent index is not 0 keeps its other indices; see
// frameReadingNote). Throws Error starting with the file's name for a damaged file, with
// name() for a part that is not there (a frame past the last, a cell off the picture), and for
// an Aseprite file of several frames named whole.
FramePicture parseFramePicture(std::span<const std::uint8_t> file, const FrameSource& source, bool roleLayers = true);
FramePicture readFramePicture(const FrameSource& source, bool roleLayers = true);

// The frame's size, kind and palette, reading as little as the kind allows.
BitmapInfo readFrameInfo(const FrameSource& source);

// What a reader passes over or changes in a frame that still reads, for a check to tell: RLE runs
// cut at the end of their row, an Aseprite transparent index other than 0. Empty when nothing.
std::string frameReadingNote(const FrameSource& source);

} // namespace spritel
