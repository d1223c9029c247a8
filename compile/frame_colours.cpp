#include "compile/frame_colours.h"

#include "core/error.h"
#include "core/file_io.h"
#include "core/picture.h"
#include "palette/palette_file.h"
#include "palette/quantize.h"

#include <algorithm>
#include <map>
#include <variant>

namespace spritel {

void MappingSummary::add(const MappingStats& stats)
{
    ++frames;
    if (stats.opaquePixels == 0)
        return;
    const auto total = static_cast<double>(opaquePixels + stats.opaquePixels);
    meanDistance = (meanDistance * static_cast<double>(opaquePixels)
                    + stats.meanDistance * static_cast<double>(stats.opaquePixels))
                   / total;
    opaquePixels += stats.opaquePixels;
    largestDistance = std::max(largestDistance, stats.largestDistance);
}

namespace {

// A project palette made from all true-colour frames together (they are read again when mapped).
Palette quantizedPalette(const std::vector<std::filesystem::path>& trueColour, const Palette& base,
                         const ColourMapping& mapping)
{
    std::vector<RgbaImage> images;
    images.reserve(trueColour.size());
    for (const auto& path : trueColour) {
        Picture picture = readPicture(path);
        auto* image = std::get_if<RgbaImage>(&picture);
        if (!image) // the file changed since its header was read
            throw Error(displayPath(path) + ": is no longer a true-colour picture");
        images.push_back(std::move(*image));
    }
    std::vector<const RgbaImage*> pointers;
    for (const auto& image : images)
        pointers.push_back(&image);
    return quantizePalette(pointers, base, mapping);
}

// The frames' kinds from their headers: the true-colour ones, and the first indexed one's palette.
struct FrameKinds {
    std::vector<std::filesystem::path> trueColour;
    std::optional<Palette> firstIndexed;
};

FrameKinds frameKinds(const std::vector<std::filesystem::path>& frames)
{
    FrameKinds kinds;
    std::map<std::filesystem::path, bool> indexed; // a frame listed again is read once
    for (const auto& path : frames) {
        auto known = indexed.find(path);
        if (known == indexed.end()) {
            const BitmapInfo info = readBitmapInfo(path);
            if (info.indexed && !kinds.firstIndexed)
                kinds.firstIndexed = info.palette;
            known = indexed.emplace(path, info.indexed).first;
        }
        if (!known->second)
            kinds.trueColour.push_back(path);
    }
    return kinds;
}

} // namespace

FrameColours chooseFrameColours(const std::vector<std::filesystem::path>& frames, const ColourSettings& settings)
{
    FrameColours colours;
    colours.mapping.dither = settings.dither;
    colours.mapping.shadowFromAlpha = settings.shadowFromAlpha;

    const auto [trueColour, firstIndexed] = frameKinds(frames);
    if (trueColour.empty())
        return colours;

    if (!settings.paletteFile.empty())
        colours.palette = readPaletteFile(settings.paletteFile);
    else if (settings.quantize)
        colours.palette = quantizedPalette(trueColour, firstIndexed.value_or(specialColours()), colours.mapping);
    else if (firstIndexed)
        colours.palette = firstIndexed;
    else
        throw Error(displayPath(trueColour.front())
                    + ": is a true-colour picture and the project has no palette to map it onto: give a palette "
                      "file, have one made from the frames, or start the list with an 8-bit frame");
    return colours;
}

bool needsPaletteFile(const Project& project)
{
    if (!project.colours.paletteFile.empty() || project.colours.quantize)
        return false;
    std::vector<std::filesystem::path> frames;
    for (const auto& entry : project.frames.entries())
        if (!entry.isSeparator())
            frames.push_back(project.resolve(entry.text));
    try {
        const FrameKinds kinds = frameKinds(frames);
        return !kinds.trueColour.empty() && !kinds.firstIndexed;
    } catch (const Error&) {
        return false;
    }
}

std::optional<MappingStats> readFrameInto(const std::filesystem::path& path, const FrameColours& colours,
                                          FrameBuffers& buffers)
{
    const std::string name = displayPath(path);
    std::optional<RgbaImage> trueColour = parsePictureInto(readFileInto(path, buffers.file), name, buffers.bitmap);
    if (!trueColour)
        return std::nullopt;
    if (!colours.palette) // the frame changed since the colours were chosen
        throw Error(name + ": is a true-colour picture, but was not when the build started");
    MappedFrame mapped = mapOntoPalette(*trueColour, *colours.palette, colours.mapping);
    buffers.bitmap = std::move(mapped.bitmap);
    return mapped.stats;
}

Bitmap readFrameBitmap(const std::filesystem::path& path, const FrameColours& colours, MappingSummary& summary)
{
    FrameBuffers buffers;
    if (const auto stats = readFrameInto(path, colours, buffers))
        summary.add(*stats);
    return std::move(buffers.bitmap);
}

} // namespace spritel
