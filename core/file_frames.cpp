/*
 * Turns a file name into entry texts, each naming one frame by the file and a frame number or a
 * cell's rectangle. Aseprite files bring their own frames and tags and refuse any cutting; other
 * pictures get theirs from a grid or sheet data. Cells pass a check against the picture before
 * entries are made from them, and tags from either source go through the same tag functions, so
 * both kinds behave alike.
 */
#include "core/file_frames.h"

#include "core/aseprite_reader.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/frame_reference.h"
#include "core/frame_source.h"
#include "core/integer_text.h"
#include "core/limits.h"
#include "core/picture.h"

#include <system_error>

namespace spritel {

namespace fs = std::filesystem;

namespace {

// The error_code overload makes a path that cannot be examined count as no file instead of
// throwing, so callers can try any text here.
bool isFile(const std::string& text)
{
    std::error_code ec;
    return fs::is_regular_file(pathFromText(text), ec);
}

bool isAsepriteFile(const std::string& file)
{
    // The first 16 bytes are enough to tell, so a large picture is not read whole just to be asked
    // its kind.
    return hasAsepriteSignature(readFileStart(pathFromText(file), 16));
}

AsepriteSprite readSprite(const std::string& file)
{
    return parseAseprite(readFile(pathFromText(file)), file);
}

std::vector<std::string> asepriteEntries(const std::string& file, const std::vector<std::uint16_t>& frames)
{
    std::vector<std::string> entries;
    // Tag frames count from 0 and entries from 1: frame 0 of hero.aseprite becomes
    // hero.aseprite#1.
    for (const std::uint16_t frame : frames)
        entries.push_back(frameReferenceText(file, frame + 1u));
    return entries;
}

// The cells of a picture, checked against its size.
std::vector<PixelRect> cellsOf(const std::string& file, const SheetCutting& cutting)
{
    // A grid needs the whole picture read, while sheet data needs only its width and height. One
    // of the two must be set: without a grid the data is used unchecked.
    if (cutting.grid)
        return sheetCells(readPicture(pathFromText(file)), *cutting.grid, file);
    const BitmapInfo info = readBitmapInfo(pathFromText(file));
    const auto& cells = cutting.data->frames;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (!isOnPicture(cells[i], info.width, info.height))
            throw Error(frameReferenceText(file, cells[i]) + ": sheet data frame " + std::to_string(i + 1)
                        + " does not lie wholly on the picture of " + std::to_string(info.width) + " x "
                        + std::to_string(info.height) + " pixels");
    return cells;
}

// Each index in `order` must be below the number of cells, as the lookup is unchecked. An index
// that comes twice gives its entry twice.
std::vector<std::string> cellEntries(const std::string& file, const std::vector<PixelRect>& cells,
                                     const std::vector<std::uint16_t>& order)
{
    std::vector<std::string> entries;
    for (const std::uint16_t index : order)
        entries.push_back(frameReferenceText(file, cells[index]));
    return entries;
}

void refuseGridOnAseprite(const std::string& file, const SheetCutting& cutting)
{
    if (cutting.grid || cutting.data)
        throw Error(file + ": is an Aseprite file, whose frames are its own: --grid and --sheet-data cut pictures");
}

// The frames of one tag of a file, as entries.
std::vector<std::string> taggedEntries(const std::string& file, std::string_view tagName, const SheetCutting& cutting)
{
    if (isAsepriteFile(file)) {
        refuseGridOnAseprite(file, cutting);
        const AsepriteSprite sprite = readSprite(file);
        return asepriteEntries(file, tagFrames(findTag(sprite, tagName)));
    }
    if (!cutting.data)
        throw Error(file + ": only Aseprite files and sheets with --sheet-data have tags (no frame '" + std::string(tagName)
                    + "' either)");
    AsepriteSprite tagged; // findTag's search and messages over the sheet data's tags
    tagged.name = file;
    tagged.tags = cutting.data->tags;
    return cellEntries(file, cellsOf(file, cutting), tagFrames(findTag(tagged, tagName)));
}

// User data "group 7" gives 7, and a number that is unreadable or outside 0 to 255 is an error
// rather than a fall back to the position. Text that does not start with "group " is ignored.
std::uint8_t tagGroupNumber(const AsepriteTag& tag, std::size_t position, const std::string& file)
{
    std::string_view text = tag.userText;
    if (text.starts_with("group ")) {
        const auto value = parseInteger(text.substr(6));
        if (!value || *value < 0 || *value > 255)
            throw Error(file + ": tag '" + tag.name + "': user data '" + tag.userText
                        + "' names no group number from 0 to 255");
        return static_cast<std::uint8_t>(*value);
    }
    // Position 255 is the last that fits the byte. The message counts from 1, so position 256 is
    // reported as tag 257.
    if (position > 255)
        throw Error(file + ": tag '" + tag.name + "' is tag " + std::to_string(position + 1)
                    + "; give it a group number in its user data ('group N')");
    return static_cast<std::uint8_t>(position);
}

} // namespace

SheetData readSheetData(const fs::path& path)
{
    // Asking for one byte past the limit tells a file that is too large from one of exactly the
    // limit, without reading the rest.
    const Bytes start = readFileStart(path, kMaxPictureMetadataBytes + 1);
    if (start.size() > kMaxPictureMetadataBytes)
        throw Error(displayPath(path) + ": sheet data larger than " + std::to_string(kMaxPictureMetadataBytes >> 20)
                    + " MiB");
    return parseSheetData(std::string_view(reinterpret_cast<const char*>(start.data()), start.size()), displayPath(path));
}

std::optional<std::vector<std::string>> framesInsideFile(const std::string& pattern, const SheetCutting& cutting)
{
    if (!isFile(pattern)) {
        // The last colon splits file from tag, so earlier colons, such as a Windows drive's, stay
        // in the file name: "C:\hero.aseprite:walk" gives tag "walk". The whole text was tried as
        // a file first, so a file with a colon in its name wins over a tag.
        const auto colon = pattern.rfind(':');
        if (colon == std::string::npos || colon == 0 || !isFile(pattern.substr(0, colon)))
            return std::nullopt;
        return taggedEntries(pattern.substr(0, colon), std::string_view(pattern).substr(colon + 1), cutting);
    }
    const auto frames = framesOfFile(pathFromText(pattern));
    if (frames.front().isPart()) { // an Aseprite file's frames
        refuseGridOnAseprite(pattern, cutting);
        std::vector<std::string> entries;
        for (const auto& frame : frames)
            entries.push_back(frameReferenceText(pattern, *frame.asepriteFrame));
        return entries;
    }
    // With nothing to cut by, the picture is a single frame and its entry is the pattern
    // unchanged.
    if (!cutting.grid && !cutting.data)
        return std::vector<std::string>{pattern};
    const auto cells = cellsOf(pattern, cutting);
    std::vector<std::string> entries;
    for (const auto& cell : cells)
        entries.push_back(frameReferenceText(pattern, cell));
    return entries;
}

std::vector<TagGroup> tagGroups(const std::string& file, const SheetCutting& cutting)
{
    if (!isFile(file))
        throw Error(file + ": no such file");
    std::vector<AsepriteTag> tags;
    std::vector<PixelRect> cells;
    const bool aseprite = isAsepriteFile(file);
    if (aseprite) {
        refuseGridOnAseprite(file, cutting);
        tags = readSprite(file).tags;
    } else if (cutting.data) {
        // The cells are read and checked once here, then shared by all the tags in the loop below.
        tags = cutting.data->tags;
        cells = cellsOf(file, cutting);
    } else {
        throw Error(file + ": only Aseprite files and sheets with --sheet-data have tags");
    }
    if (tags.empty())
        throw Error(file + ": has no tags; --group N " + file + " takes all its frames as one group");
    std::vector<TagGroup> groups;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const auto frames = tagFrames(tags[i]);
        // The position counts every tag, also those with a number of their own: after a first tag
        // with "group 5", a second without one gets 1, not 0.
        groups.push_back({tags[i].name, tagGroupNumber(tags[i], i, file),
                          aseprite ? asepriteEntries(file, frames) : cellEntries(file, cells, frames)});
    }
    return groups;
}

// The order of the tests matters: a missing file or a plain picture answers false before the
// Aseprite parser, which would fail on it, is reached.
bool hasBorderLayer(const std::string& file)
{
    return isFile(file) && isAsepriteFile(file) && readSprite(file).hasBorderLayer;
}

} // namespace spritel
