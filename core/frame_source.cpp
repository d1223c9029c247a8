/*
 * Turns an entry's text into the file and part it names, then reads that part's pixels, or just
 * its size and palette. The file's first bytes, not its extension, decide whether it is read as an
 * Aseprite sprite or as a picture. Both ways of reading choose the frame and check the cell
 * through the same helpers, so a wrong number or rectangle is refused with the same message in
 * each.
 */
#include "core/frame_source.h"

#include "core/aseprite_compose.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/frame_reference.h"

#include <algorithm>
#include <variant>

namespace spritel {

std::string FrameSource::name() const
{
    const std::string shown = displayPath(file);
    if (asepriteFrame)
        return frameReferenceText(shown, *asepriteFrame);
    if (cell)
        return frameReferenceText(shown, *cell);
    return shown;
}

FrameSource frameSource(const std::filesystem::path& folder, const std::string& entryText)
{
    // An absolute path in the entry replaces the folder, as the path operator / does; a relative
    // one is joined to it.
    if (auto reference = parseFrameReference(entryText))
        return {folder / pathFromText(reference->file), reference->frame, reference->cell};
    return {folder / pathFromText(entryText), std::nullopt, std::nullopt};
}

FrameSource frameSource(const Project& project, const std::string& entryText)
{
    return frameSource(project.folder, entryText);
}

std::vector<FrameSource> framesOfFile(const std::filesystem::path& file)
{
    // Just the start is read for this test, so a large picture is not loaded merely to learn that
    // it counts as one frame.
    if (!hasAsepriteSignature(readFileStart(file, 16)))
        return {{file, std::nullopt, std::nullopt}};
    const std::size_t count = parseAseprite(readFile(file), displayPath(file)).frameCount();
    std::vector<FrameSource> frames;
    // Counted from 1 to match the "#N" form; asepriteFrameIndex takes the 1 off again.
    for (std::size_t f = 1; f <= count; ++f)
        frames.push_back({file, static_cast<std::uint32_t>(f), std::nullopt});
    return frames;
}

namespace {

// The frame (from 0) an Aseprite source names: its own, or the only one of a one-frame file.
std::size_t asepriteFrameIndex(const AsepriteSprite& sprite, const FrameSource& source)
{
    const std::size_t count = sprite.frameCount();
    if (source.cell)
        throw Error(source.name() + ": an Aseprite file's frames are named by number ("
                    + frameReferenceText(displayPath(source.file.filename()), 1) + "), not by a rectangle");
    if (!source.asepriteFrame) {
        // A file named whole must hold exactly one frame; none at all is refused as well.
        if (count != 1)
            throw Error(source.name() + ": holds " + std::to_string(count) + " frames; name one as "
                        + frameReferenceText(displayPath(source.file.filename()), 1) + " and on");
        return 0;
    }
    // The number must be at least 1, or the subtraction below would wrap round.
    // parseFrameReference refuses 0 and framesOfFile starts at 1; code that fills a FrameSource
    // itself has to keep to this.
    if (*source.asepriteFrame > count)
        throw Error(source.name() + ": the file has " + std::to_string(count)
                    + (count == 1 ? " frame" : " frames"));
    return *source.asepriteFrame - 1;
}

// Index 0 is what a DEF shows as nothing: the sprite's own transparent index becomes it.
void moveTransparentIndexToZero(Bitmap& bitmap, std::uint8_t transparentIndex)
{
    // With transparent index 5, every 5 becomes 0 while pixels already 0 stay 0, so the two cannot
    // be told apart afterwards. frameReadingNote reports this case.
    if (transparentIndex != 0)
        std::replace(bitmap.pixels.begin(), bitmap.pixels.end(), transparentIndex, std::uint8_t{0});
}

FramePicture asepritePicture(std::span<const std::uint8_t> file, const FrameSource& source, bool roleLayers)
{
    const AsepriteSprite sprite = parseAseprite(file, displayPath(source.file), AsepriteOptions{roleLayers, kMaxPicturePixels});
    AsepriteFrame frame = composeFrame(sprite, asepriteFrameIndex(sprite, source));
    // Pictures held as another type than Bitmap pass through unchanged.
    if (auto* bitmap = std::get_if<Bitmap>(&frame.picture))
        moveTransparentIndexToZero(*bitmap, sprite.transparentIndex);
    return {std::move(frame.picture), std::move(frame.shadowMask), frame.border};
}

// The source must have a cell, since it is read here without a test. Width and height are those of
// the whole picture, not of the cell.
void requireCellOnPicture(const FrameSource& source, std::int32_t width, std::int32_t height)
{
    if (!isOnPicture(*source.cell, width, height))
        throw Error(source.name() + ": the cell does not lie wholly on the picture of " + std::to_string(width) + " x "
                    + std::to_string(height) + " pixels");
}

[[noreturn]] void refuseFrameNumber(const FrameSource& source)
{
    throw Error(source.name() + ": is not an Aseprite file, whose frames a number after '#' names");
}

Picture cellOfPicture(const Picture& picture, const FrameSource& source)
{
    return std::visit(
        [&](const auto& whole) -> Picture {
            // Has to come before the cut, so that cutCell is given only rectangles that lie on the
            // picture.
            requireCellOnPicture(source, whole.width, whole.height);
            return cutCell(whole, *source.cell);
        },
        picture);
}

} // namespace

FramePicture parseFramePicture(std::span<const std::uint8_t> file, const FrameSource& source, bool roleLayers)
{
    // Tested before the frame number, because a number is valid only for an Aseprite file;
    // anything else that has one is refused below.
    if (hasAsepriteSignature(file))
        return asepritePicture(file, source, roleLayers);
    if (source.asepriteFrame)
        refuseFrameNumber(source);
    Picture picture = parsePicture(file, displayPath(source.file));
    if (source.cell)
        picture = cellOfPicture(picture, source);
    // Pictures have no role layers, so the mask is empty and the border flag is off.
    return {std::move(picture), {}, false};
}

FramePicture readFramePicture(const FrameSource& source, bool roleLayers)
{
    return parseFramePicture(readFile(source.file), source, roleLayers);
}

BitmapInfo readFrameInfo(const FrameSource& source)
{
    // A whole picture gets by with its first 16 bytes and readBitmapInfo. A part, or any Aseprite
    // file, falls through and is read in full.
    if (!source.isPart()) {
        const Bytes start = readFileStart(source.file, 16);
        if (!hasAsepriteSignature(start))
            return readBitmapInfo(source.file);
    }
    const Bytes file = readFile(source.file);
    if (hasAsepriteSignature(file)) {
        const AsepriteSprite sprite = parseAseprite(file, displayPath(source.file));
        // Also run when only the size is wanted, so a frame past the last fails here just as it
        // does when the pixels are read.
        const std::size_t frame = asepriteFrameIndex(sprite, source);
        BitmapInfo info;
        info.width = sprite.width;
        info.height = sprite.height;
        info.topDown = true;
        info.indexed = sprite.colour == AsepriteColour::Indexed;
        // The palette is asked for by frame, so it is the one belonging to the frame named.
        if (info.indexed)
            info.palette = sprite.palette(frame);
        return info;
    }
    if (source.asepriteFrame)
        refuseFrameNumber(source);
    BitmapInfo info = parseBitmapInfo(file, displayPath(source.file));
    // The source has a cell by now: a whole picture returned above and a frame number was just
    // refused. The check needs the full size, so it must run before the cell's size overwrites it.
    requireCellOnPicture(source, info.width, info.height);
    info.width = source.cell->width;
    info.height = source.cell->height;
    info.topDown = true;
    return info;
}

std::string frameReadingNote(const FrameSource& source)
{
    const Bytes start = readFileStart(source.file, 16);
    if (!hasAsepriteSignature(start))
        return pictureReadingNote(source.file);
    const AsepriteSprite sprite = parseAseprite(readFile(source.file), displayPath(source.file));
    // Looks at the sprite as a whole: a frame number or cell in the source is not checked here.
    if (sprite.colour != AsepriteColour::Indexed || sprite.transparentIndex == 0)
        return {};
    return "the sprite's transparent index is " + std::to_string(sprite.transparentIndex)
           + ": it becomes index 0, and pixels drawn in index 0 show as transparent";
}

} // namespace spritel
