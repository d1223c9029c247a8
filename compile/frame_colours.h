#pragma once

#include "core/bitmap.h"
#include "core/frame_source.h"
#include "core/project.h"
#include "palette/colour_mapping.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace spritel {

// How far the mapping moved the colours of all true-colour frames of a build (see MappingStats).
struct MappingSummary {
    std::size_t frames = 0;       // true-colour frames mapped
    double largestDistance = 0;
    double meanDistance = 0;      // over every opaque pixel of those frames
    std::size_t opaquePixels = 0;

    void add(const MappingStats& stats);
};

// How far mapping true-colour frames onto the palette moved their colours, e.g. "mapped 12
// true-colour frames onto the palette: colours moved by 1.9 on average, 23.4 at most (RGB
// distance, 0-441)": the command line's summary line and the web page's report.
std::string mappingSummaryText(const MappingSummary& summary);

// What turns every frame into an 8-bit picture: indexed frames are taken as they are; true-colour
// frames are mapped onto `palette`, which exists only when some frame is true colour.
struct FrameColours {
    std::optional<Palette> palette;
    ColourMapping mapping;
    bool roleLayers = true; // Aseprite layers named `shadow` and `border` take their roles
};

// Where the palette for true-colour frames comes from, in this order: the palette file, a palette
// made from all true-colour frames together (quantize; entries 0-7 from the first 8-bit frame or
// the conventional colours), the first 8-bit frame's palette. Reads only headers of indexed
// frames. Throws Error naming the first true-colour frame when there is no palette to map it onto.
FrameColours chooseFrameColours(const std::vector<FrameSource>& frames, const ColourSettings& settings);

// True when some frame of the project is true colour and nothing gives a palette to map it onto
// (no palette file, no quantizing, no 8-bit frame): the window then asks for a palette file.
// Frames that cannot be read are left for the build to report.
bool needsPaletteFile(const Project& project);

// A frame as an 8-bit picture; true-colour frames are mapped (their statistics go into
// `summary`), an Aseprite shadow layer's pixels become the shadow index where nothing else is
// drawn. Throws Error naming the file.
Bitmap readFrameBitmap(const FrameSource& source, const FrameColours& colours, MappingSummary& summary);

// What reading frame after frame keeps, so that a frame of the size of the one before needs no
// new memory: the file's bytes and the 8-bit picture.
struct FrameBuffers {
    Bytes file;
    Bitmap bitmap;
};

// What reading a frame tells besides its pixels: a true-colour frame's mapping statistics, for
// the caller to add up in list order, and whether an Aseprite border layer marks it.
struct FrameReadFacts {
    std::optional<MappingStats> mapping;
    bool borderLayer = false;
};

// readFrameBitmap into `buffers.bitmap`.
FrameReadFacts readFrameInto(const FrameSource& source, const FrameColours& colours, FrameBuffers& buffers);

} // namespace spritel
