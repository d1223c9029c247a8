#include "extract/def_extraction.h"

#include "core/bitmap.h"
#include "core/error.h"
#include "core/command_word.h"
#include "core/file_io.h"
#include "core/frame_list.h"
#include "core/group_names.h"
#include "core/limits.h"
#include "core/output_file.h"
#include "core/png_writer.h"
#include "core/bytes.h"
#include "core/printable_text.h"
#include "core/settings.h"
#include "core/windows1250.h"
#include "decode/def_reader.h"
#include "decode/frame_decode.h"
#include "encode/frame_record.h"
#include "deflist/deflist.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>
#include <system_error>
#include <utility>

namespace spritel {

namespace {

constexpr std::uint32_t kHighestTypeCode = 0x49;
constexpr std::int32_t kTileSide = 32;

// The stored name up to its first zero byte.
std::string storedName(const FrameNameField& field)
{
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return std::string(field.begin(), end);
}

bool endsWithNoCase(const std::string& text, std::string_view tail)
{
    if (text.size() < tail.size())
        return false;
    return std::equal(tail.begin(), tail.end(), text.end() - static_cast<std::ptrdiff_t>(tail.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

// A file name in lower case, Windows-1250's capital letters included ("Ż" and "ż" name one file
// where letter case is ignored): compared as Windows-1250 bytes.
std::string lowerCase(const std::string& name)
{
    std::string bytes = windows1250FromUtf8(name).bytes;
    for (char& c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        unsigned char lower = b;
        if (b < 0x80)
            lower = static_cast<unsigned char>(std::tolower(b));
        else if ((b >= 0x8A && b <= 0x8F && b != 0x8B) || b == 0xA3 || b == 0xAA || b == 0xAF)
            lower = static_cast<unsigned char>(b + 0x10); // Š Ś Ť Ž Ź, Ł Ş Ż
        else if (b == 0xA5 || b == 0xBC)
            lower = b == 0xA5 ? 0xB9 : 0xBE;              // Ą, Ľ
        else if (b >= 0xC0 && b <= 0xDE && b != 0xD7)
            lower = static_cast<unsigned char>(b + 0x20); // Ŕ ... Ţ
        c = static_cast<char>(lower);
    }
    return bytes;
}

// The name without the 0xCD bytes a build pads short names with and without its ".pcx".
std::string nameStem(const std::string& name)
{
    std::size_t from = 0;
    while (from < name.size() && static_cast<unsigned char>(name[from]) == 0xCD)
        ++from;
    std::string stem = name.substr(from);
    if (endsWithNoCase(stem, ".pcx"))
        stem.resize(stem.size() - 4);
    return stem;
}

// A file name part made of letters, digits, ".", "_" and "-" and of non-ASCII characters (a frame
// name's Polish letters); everything else, control characters included, becomes "_".
std::string safeForFiles(std::string_view text)
{
    std::string out;
    while (!text.empty()) {
        const char c = text.front();
        const std::size_t length = static_cast<unsigned char>(c) >= 0x80 ? utf8CharacterLength(text) : 0;
        const bool c1Control = length == 2 && static_cast<unsigned char>(c) == 0xC2
                               && static_cast<unsigned char>(text[1]) < 0xA0;
        if (length > 0 && !c1Control) {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
            continue;
        }
        const bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.'
                          || c == '_' || c == '-';
        out += safe ? c : '_';
        text.remove_prefix(length > 0 ? length : 1);
    }
    return out;
}

// Chooses picture file names: after the frame name, so that a rebuild names the frame as before
// where it can, never twice the same (letter case aside, for file systems that ignore it).
class PictureNames {
public:
    explicit PictureNames(std::string extension) : extension_(std::move(extension)) {}

    std::string choose(const FrameNameField& field, std::size_t number)
    {
        // Names are stored in Windows-1250; file names are UTF-8.
        const std::string stem = utf8FromWindows1250(nameStem(storedName(field)));
        // A name of up to 8 characters was the whole file name ("ab.bmp" gave "ab.bmp.pcx").
        std::string base = endsWithNoCase(stem, extension_) && frameName(stem, "") == field
                               ? stem.substr(0, stem.size() - extension_.size())
                               : stem;
        base = safeForFiles(base);
        if (base.empty() || base == "." || base == "..")
            base = "frame" + std::to_string(number);
        std::string name = base + extension_;
        for (int suffix = 2; taken_.contains(lowerCase(name)); ++suffix)
            name = base + "_" + std::to_string(suffix) + extension_;
        taken_.insert(lowerCase(name));
        return name;
    }

private:
    std::string extension_;
    std::set<std::string> taken_;
};

std::int32_t sideOf(std::uint32_t side, const char* what, std::size_t offset)
{
    if (side > static_cast<std::uint32_t>(kMaxPictureSide))
        throw DecodeError(std::string("the frame's full ") + what + " " + std::to_string(side)
                              + " is too large for a picture",
                          offset);
    return static_cast<std::int32_t>(side);
}

// The canvas a row-segment record was measured on, where its header does not say it: without a
// fixed canvas each frame is measured on a canvas of its own size while the header holds the
// first frame's. The box ends one row below its last opaque row unless the canvas ends first, and
// a box with no opaque pixel right of column 0 reaches one column past the canvas (cut at the
// stored row's end); the canvas is chosen so that measuring the picture again gives this box.
// `width` and `height` come in as the header's full size.
void rowSegmentCanvas(const DecodedFrame& record, std::int32_t& width, std::int32_t& height)
{
    const FrameHeader& h = record.header;
    const Bitmap& box = record.box;
    const std::int64_t boxBottom = std::int64_t{h.topMargin} + box.height;
    const std::int64_t boxRight = std::int64_t{h.leftMargin} + box.width;
    bool lastRowOpaque = false;
    std::int64_t lastColumn = -1; // the last opaque canvas column right of column 0
    for (std::int32_t y = 0; y < box.height; ++y)
        for (std::int32_t x = 0; x < box.width; ++x)
            if (box.at(x, y) != 0) {
                lastRowOpaque = lastRowOpaque || y == box.height - 1;
                if (std::int64_t{h.leftMargin} + x > 0)
                    lastColumn = std::max(lastColumn, std::int64_t{h.leftMargin} + x);
            }
    const auto side = [](std::int64_t value) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 1, kMaxPictureSide)); };
    if (box.height == 0)
        height = side(h.topMargin);
    else if (boxBottom > height || (boxBottom < height && lastRowOpaque))
        height = side(boxBottom);
    if (lastColumn < 0 && boxRight >= 1) // the box's right end came from the canvas's width
        width = side(boxRight % 4 == 1 ? boxRight : (boxRight - 1) % 4 != 0 ? boxRight - 1 : boxRight);
}

// The record on its full canvas: the box at its margins, index 0 elsewhere. Box pixels left of or
// above the canvas are cut off; the canvas grows right and down to hold box pixels past it that
// are not index 0.
Bitmap fullPicture(const DecodedFrame& record, std::uint32_t offset, const Palette& palette, bool measuredOnOwnCanvas)
{
    const FrameHeader& h = record.header;
    const Bitmap& box = record.box;
    std::int32_t width = sideOf(h.fullWidth, "width", offset);
    std::int32_t height = sideOf(h.fullHeight, "height", offset);
    if (measuredOnOwnCanvas)
        rowSegmentCanvas(record, width, height);
    for (std::int32_t y = 0; y < box.height; ++y)
        for (std::int32_t x = 0; x < box.width; ++x)
            if (box.at(x, y) != 0) {
                width = static_cast<std::int32_t>(std::max<std::int64_t>(width, std::int64_t{h.leftMargin} + x + 1));
                height = static_cast<std::int32_t>(std::max<std::int64_t>(height, std::int64_t{h.topMargin} + y + 1));
            }
    width = std::max(width, 1);
    height = std::max(height, 1);
    checkPictureSize(width, height, "the frame at byte " + std::to_string(offset));

    Bitmap picture(width, height, 0);
    picture.palette = palette;
    for (std::int32_t y = 0; y < box.height; ++y) {
        const std::int64_t py = std::int64_t{h.topMargin} + y;
        if (py < 0 || py >= height)
            continue;
        for (std::int32_t x = 0; x < box.width; ++x) {
            const std::int64_t px = std::int64_t{h.leftMargin} + x;
            if (px >= 0 && px < width)
                picture.at(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py)) = box.at(x, y);
        }
    }
    return picture;
}

int frameTypeFor(std::uint32_t format, const DefFileHead& info, const std::string& name)
{
    switch (format) {
    case static_cast<std::uint32_t>(FrameFormat::RowSegment): return 0;
    case static_cast<std::uint32_t>(FrameFormat::BlockSegment): return 2;
    case static_cast<std::uint32_t>(FrameFormat::Raw): return info.width == kTileSide && info.height == kTileSide ? 3 : 1;
    default: throw Error(name + ": frame format " + std::to_string(format) + " cannot be rebuilt");
    }
}


struct PictureKey {
    std::uint32_t offset = 0;
    FrameNameField name{};
    auto operator<=>(const PictureKey&) const = default;
};

// A picture to write: the record it shows, under the file name chosen for it.
struct PlannedPicture {
    std::uint32_t offset = 0;
    std::string file;
};

} // namespace

ExtractionResult extractDef(const std::filesystem::path& def, const std::filesystem::path& folder,
                            const ExtractionOptions& options)
{
    const PictureFormat format = options.format;
    const bool replaceExisting = options.replaceExisting;
    const std::string defName = displayPath(def);
    // The whole file is checked first, keeping only the record headers; pictures are made one at
    // a time below.
    DefRecordReader records(def);
    const DefOutline& info = records.outline();

    std::map<std::uint32_t, std::size_t> recordAt;
    for (std::size_t r = 0; r < info.records.size(); ++r)
        recordAt.emplace(info.records[r].offset, r);
    if (info.records.empty())
        throw Error(defName + ": holds no frames; a project needs at least one");

    // The settings that lead back to this file.
    BuildSettings settings;
    const std::uint32_t recordFormat = info.records.front().header.format;
    for (const auto& record : info.records)
        if (record.header.format != recordFormat)
            throw Error(defName + ": its frames are stored in more than one format; a project builds one");
    settings.frameType = frameTypeFor(recordFormat, info, defName);
    if (info.typeCode > kHighestTypeCode || kHighestTypeCode - info.typeCode >= static_cast<std::uint32_t>(kDefTypeCount))
        throw Error(defName + ": type code " + std::to_string(info.typeCode)
                    + " cannot be expressed as a DEF type (they give type codes 64 to 73)");
    settings.defType = static_cast<int>(kHighestTypeCode - info.typeCode);
    settings.creatureType = kOwnNumbersCreatureType;
    const std::string stem = displayPath(def.stem());
    settings.defPath = stem + ".def";

    // Row-segment frames of a DEF whose size is its first frame's were measured each on a canvas
    // of its own size, which their headers do not hold.
    const auto firstGroup = std::find_if(info.groups.begin(), info.groups.end(),
                                         [](const DefGroupInfo& group) { return !group.offsets.empty(); });
    const std::uint32_t firstOffset
        = firstGroup == info.groups.end() ? info.records.front().offset : firstGroup->offsets.front();
    const FrameHeader& firstHeader = info.records.at(recordAt.at(firstOffset)).header;
    const bool ownCanvases = recordFormat == static_cast<std::uint32_t>(FrameFormat::RowSegment)
                             && firstHeader.fullWidth == static_cast<std::uint32_t>(info.width)
                             && firstHeader.fullHeight == static_cast<std::uint32_t>(info.height);

    if (firstHeader.fullWidth != static_cast<std::uint32_t>(info.width)
        || firstHeader.fullHeight != static_cast<std::uint32_t>(info.height)) {
        // The DEF's size is not its first frame's: a fixed canvas of that size gives it back.
        if (info.width < 1 || info.height < 1)
            throw Error(defName + ": its size " + std::to_string(info.width) + " x " + std::to_string(info.height)
                        + " cannot be expressed as a canvas size");
        settings.fixedSize = true;
        settings.width = std::to_string(info.width);
        settings.height = std::to_string(info.height);
    }

    // One picture per record and name; entries list them group by group.
    const std::string extension = format == PictureFormat::Png ? ".png" : ".bmp";
    PictureNames names(extension);
    std::map<PictureKey, std::string> pictureFor;
    std::vector<PlannedPicture> pictures;
    std::map<std::uint32_t, std::size_t> uses;
    ExtractionResult result;
    FrameList list;
    for (std::size_t g = 0; g < info.groups.size(); ++g) {
        const DefGroupInfo& group = info.groups[g];
        if (group.number > 255)
            throw Error(defName + ": group number " + std::to_string(group.number)
                        + " cannot be expressed in a project (0 to 255 can)");
        list.setGroupNumber(g, static_cast<std::uint8_t>(group.number));
        for (std::size_t e = 0; e < group.offsets.size(); ++e) {
            const std::uint32_t offset = group.offsets[e];
            ++uses[offset];
            const PictureKey key{offset, group.names[e]};
            auto found = pictureFor.find(key);
            if (found == pictureFor.end()) {
                std::string file = names.choose(key.name, pictures.size() + 1);
                if (frameName(file, "") != key.name)
                    result.changedNames.push_back(storedName(key.name));
                pictures.push_back({offset, file});
                found = pictureFor.emplace(key, std::move(file)).first;
            }
            list.append(found->second);
        }
        list.appendSeparator();
    }

    result.project = folder / (stem + ".h3l");
    result.pictures = pictures.size();
    result.entries = list.frameCount();
    result.sharesRecords = std::any_of(uses.begin(), uses.end(), [](const auto& use) { return use.second > 1; });
    result.rebuildCommand = "spritel build " + commandWord(displayPath(result.project)) + " -o "
                            + commandWord(settings.defPath) + (result.sharesRecords ? " --share-frames" : "");
    const std::string projectText = formatDefList(list, settings);

    // Every name is checked before anything is written: none may be the DEF file, and none may
    // stand in the folder unless replacing was allowed.
    const ExistingFile existing = replaceExisting ? ExistingFile::ReplaceItself : ExistingFile::Refuse;
    const CommandFile read[] = {{def, "the DEF file it reads"}};
    std::vector<std::filesystem::path> outputs;
    for (const auto& picture : pictures)
        outputs.push_back(folder / picture.file);
    outputs.push_back(result.project);
    for (const auto& output : outputs)
        refuseOutputNamedAfterInput({output, "an extracted file"}, read, existing);

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw Error(displayPath(folder) + ": cannot create the folder: " + error.message());

    // Each picture is made, written, flushed and closed before the next, and only the staged
    // names are kept; the project comes last, and all are renamed into place together.
    const Palette palette = defPalette(info);
    std::vector<StagedFile> staged;
    staged.reserve(outputs.size());
    for (std::size_t p = 0; p < pictures.size(); ++p) {
        const Bitmap picture = fullPicture(records.record(pictures[p].offset), pictures[p].offset, palette, ownCanvases);
        StagedFile& file = staged.emplace_back(outputs[p], existing);
        file.write(format == PictureFormat::Png ? encodePng(picture) : encodeBitmap(picture));
        file.finish();
    }
    staged.emplace_back(result.project, existing)
        .write(std::span(reinterpret_cast<const std::uint8_t*>(projectText.data()), projectText.size()));
    commitTogether(staged);
    return result;
}

} // namespace spritel
