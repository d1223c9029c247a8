/*
 * Gets every frame of a build as an 8-bit bitmap. A first pass over the frames' headers tells
 * indexed from true-colour frames and settles the palette; the FrameColours it yields then goes
 * into each frame read, which maps true-colour pixels and draws the shadow layer. Pixels are read
 * from the files again at that stage, so the code has to cope with a file that changed in between.
 * Each read returns its own mapping statistics, which MappingSummary merges.
 */
#include "compile/frame_colours.h"

#include "core/ascii_text.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/picture.h"
#include "palette/palette_file.h"
#include "palette/quantize.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <variant>

namespace spritel {

// Keeps a running mean weighted by opaque pixels: 100 pixels at 2.0 followed by 300 at 4.0 give
// (200 + 1200) / 400 = 3.5.
void MappingSummary::add(const MappingStats& stats)
{
    ++frames;
    // A fully transparent frame counts as mapped but has no distances; going on with it as the
    // first frame would divide zero by zero.
    if (stats.opaquePixels == 0)
        return;
    const auto total = static_cast<double>(opaquePixels + stats.opaquePixels);
    meanDistance = (meanDistance * static_cast<double>(opaquePixels)
                    + stats.meanDistance * static_cast<double>(stats.opaquePixels))
                   / total;
    // Must follow the mean, which needs the pixel count from before this frame.
    opaquePixels += stats.opaquePixels;
    largestDistance = std::max(largestDistance, stats.largestDistance);
}

namespace {

// A project palette made from all true-colour frames together (they are read again when mapped).
Palette quantizedPalette(const std::vector<FrameSource>& trueColour, const Palette& base, const ColourMapping& mapping)
{
    // All pictures stay in memory together until the palette is made, because quantizePalette()
    // takes them in one call. A frame listed twice is read and passed twice.
    std::vector<RgbaImage> images;
    images.reserve(trueColour.size());
    for (const auto& source : trueColour) {
        FramePicture frame = readFramePicture(source);
        auto* image = std::get_if<RgbaImage>(&frame.picture);
        if (!image) // the file changed since its header was read
            throw Error(source.name() + ": is no longer a true-colour picture");
        images.push_back(std::move(*image));
    }
    std::vector<const RgbaImage*> pointers;
    for (const auto& image : images)
        pointers.push_back(&image);
    return quantizePalette(pointers, base, mapping);
}

// The frames' kinds from their headers: the true-colour ones, and the first indexed one's palette.
struct FrameKinds {
    std::vector<FrameSource> trueColour;
    std::optional<Palette> firstIndexed;
};

// For a list of A (true colour), B (indexed), A, two headers are read, trueColour holds A twice
// and firstIndexed is B's palette.
FrameKinds frameKinds(const std::vector<FrameSource>& frames)
{
    FrameKinds kinds;
    std::map<std::string, bool> indexed; // a frame listed again is read once
    for (const auto& source : frames) {
        const std::string name = source.name();
        auto known = indexed.find(name);
        if (known == indexed.end()) {
            const BitmapInfo info = readFrameInfo(source);
            if (info.indexed && !kinds.firstIndexed)
                kinds.firstIndexed = info.palette;
            known = indexed.emplace(name, info.indexed).first;
        }
        if (!known->second)
            kinds.trueColour.push_back(source);
    }
    return kinds;
}

} // namespace

FrameColours chooseFrameColours(const std::vector<FrameSource>& frames, const ColourSettings& settings)
{
    FrameColours colours;
    // Filled in before the palette is chosen, because quantizedPalette() is given this mapping.
    colours.mapping.dither = settings.dither;
    colours.mapping.shadowFromAlpha = settings.shadowFromAlpha;
    colours.roleLayers = settings.roleLayers;

    const auto [trueColour, firstIndexed] = frameKinds(frames);
    // With indexed frames only, a palette file in the settings is not even opened, and `palette`
    // stays empty.
    if (trueColour.empty())
        return colours;

    if (!settings.paletteFile.empty())
        colours.palette = readPaletteFile(settings.paletteFile);
    else if (settings.quantize)
        colours.palette = quantizedPalette(trueColour, firstIndexed.value_or(specialColours()), colours.mapping);
    else if (firstIndexed)
        colours.palette = firstIndexed;
    else
        throw Error(trueColour.front().name()
                    + ": is a true-colour picture and the project has no palette to map it onto: give a palette "
                      "file, have one made from the frames, or start the list with an 8-bit frame");
    return colours;
}

bool needsPaletteFile(const Project& project)
{
    // Either setting gives chooseFrameColours() a palette source, so the answer is known without
    // reading a frame.
    if (!project.colours.paletteFile.empty() || project.colours.quantize)
        return false;
    std::vector<FrameSource> frames;
    for (const auto& entry : project.frames.entries())
        if (!entry.isSeparator())
            frames.push_back(frameSource(project, entry.text));
    try {
        const FrameKinds kinds = frameKinds(frames);
        return !kinds.trueColour.empty() && !kinds.firstIndexed;
    } catch (const Error&) {
        return false;
    }
}

namespace {

// An Aseprite shadow layer shows where the frame itself draws nothing.
void drawShadowLayer(Bitmap& bitmap, const std::vector<std::uint8_t>& shadowMask)
{
    // A mask that does not match the bitmap pixel for pixel, an empty one included, draws nothing;
    // the loop below uses one index for both.
    if (shadowMask.size() != bitmap.pixels.size())
        return;
    for (std::size_t i = 0; i < shadowMask.size(); ++i)
        if (shadowMask[i] && bitmap.pixels[i] == kTransparentIndex)
            bitmap.pixels[i] = kShadowIndex;
}

// Without a true-colour picture the bitmap is left alone, as it already holds the indexed frame;
// otherwise the mapped picture replaces it. A frame that has become indexed since the colours were
// chosen is therefore taken as it is.
std::optional<MappingStats> mapIfTrueColour(std::optional<RgbaImage> trueColour, const FrameColours& colours,
                                            const std::string& name, Bitmap& bitmap)
{
    if (!trueColour)
        return std::nullopt;
    if (!colours.palette) // the frame changed since the colours were chosen
        throw Error(name + ": is a true-colour picture, but was not when the build started");
    MappedFrame mapped = mapOntoPalette(*trueColour, *colours.palette, colours.mapping);
    bitmap = std::move(mapped.bitmap);
    return mapped.stats;
}

} // namespace

FrameReadFacts readFrameInto(const FrameSource& source, const FrameColours& colours, FrameBuffers& buffers)
{
    const auto file = readFileInto(source.file, buffers.file);
    if (!source.isPart() && !hasAsepriteSignature(file)) {
        // A whole picture, the common case: decoded into the buffers kept from the frame before.
        const std::string name = displayPath(source.file);
        // The parser either fills the bitmap itself and returns nothing, or returns a true-colour
        // picture that is then mapped into that same bitmap. This path has no shadow mask and
        // reports no border layer.
        return {mapIfTrueColour(parsePictureInto(file, name, buffers.bitmap), colours, name, buffers.bitmap), false};
    }
    // Parts of a picture and Aseprite files come as a new picture, which is moved into the buffers
    // in place of the bitmap kept there.
    FramePicture frame = parseFramePicture(file, source, colours.roleLayers);
    std::optional<RgbaImage> trueColour;
    if (auto* image = std::get_if<RgbaImage>(&frame.picture))
        trueColour = std::move(*image);
    else
        buffers.bitmap = std::move(std::get<Bitmap>(frame.picture));
    FrameReadFacts facts{mapIfTrueColour(std::move(trueColour), colours, source.name(), buffers.bitmap), frame.border};
    // Has to come after the mapping: the mask is tested against palette indexes, which a
    // true-colour frame has only by then.
    drawShadowLayer(buffers.bitmap, frame.shadowMask);
    return facts;
}

Bitmap readFrameBitmap(const FrameSource& source, const FrameColours& colours, MappingSummary& summary)
{
    FrameBuffers buffers;
    // An indexed frame has no statistics and leaves the summary unchanged, its frame count too.
    if (const auto stats = readFrameInto(source, colours, buffers).mapping)
        summary.add(*stats);
    // The move is needed because a member of a local object is not moved implicitly on return; the
    // pixels would be copied.
    return std::move(buffers.bitmap);
}

std::string mappingSummaryText(const MappingSummary& summary)
{
    // The largest RGB distance, black to white, is sqrt(3 * 255 * 255) = 441.7. With that in both
    // places the text has 48 characters, so it fits.
    char distances[96];
    std::snprintf(distances, sizeof distances, "colours moved by %.1f on average, %.1f at most", summary.meanDistance,
                  summary.largestDistance);
    return "mapped " + counted(summary.frames, "true-colour frame", "true-colour frames") + " onto the palette: "
           + distances + " (RGB distance, 0-441)";
}

} // namespace spritel
