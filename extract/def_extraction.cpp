/*
 * Takes a DEF apart into picture files with either a project that builds it again or, when asked
 * or when no project can express it, a text listing. extractDef reads the outline, looks for
 * obstacles, then plans pictures, a common layout and a placement for each picture; an obstacle
 * found up to there hands over to extractPicturesOnly. From then on, whatever a rebuild would
 * change is collected as a difference and does not stop the extraction. Worker threads draw and
 * compare the pictures, the calling thread adds them in order, and the project text is committed
 * last.
 */
#include "extract/def_extraction.h"

#include "core/command_word.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/frame_list.h"
#include "core/group_names.h"
#include "core/limits.h"
#include "core/ordered_workers.h"
#include "core/printable_text.h"
#include "core/settings.h"
#include "decode/def_reader.h"
#include "decode/frame_decode.h"
#include "decode/frame_canvas.h"
#include "deflist/deflist.h"
#include "extract/def_listing.h"
#include "extract/extraction_output.h"
#include "extract/picture_names.h"
#include "extract/rebuild_check.h"
#include "extract/rebuild_layout.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

namespace spritel {

namespace {

// The record's box drawn into its picture as placed (index 0 elsewhere); the size has been checked.
Bitmap pictureOf(const Bitmap& box, const PicturePlacement& placement, const Palette& palette)
{
    // The narrowing casts depend on the callers having checked the 64-bit sides: extractDef does
    // so with fitsAPicture, extractPicturesOnly with checkPictureSize.
    return boxOnCanvas(box, placement.boxLeft, placement.boxTop, static_cast<std::int32_t>(placement.width),
                       static_cast<std::int32_t>(placement.height), palette);
}

constexpr std::int32_t kTileSide = 32;

// The name ends at the first zero byte; a field without one is taken whole.
std::string storedName(const FrameNameField& field)
{
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return std::string(field.begin(), end);
}

// The creature type and group-number table that number the groups as the DEF does: the table
// as it stands ("own numbers") where every number fits in it, else a creature type whose counting
// on from the first number gives them all (a creature numbered past 255 that way).
std::optional<std::pair<int, std::vector<std::uint8_t>>> groupNumbering(const DefOutline& def)
{
    std::vector<std::uint32_t> numbers;
    for (const auto& group : def.groups)
        numbers.push_back(group.number);
    // This also holds for an empty list, so front() below has an element to return.
    if (std::all_of(numbers.begin(), numbers.end(), [](std::uint32_t n) { return n <= 255; })) {
        std::vector<std::uint8_t> table(numbers.begin(), numbers.end());
        return std::pair{kOwnNumbersCreatureType, table};
    }
    // The table stores bytes, so counting on can start only from a number that fits in one.
    if (numbers.front() > 255)
        return std::nullopt;
    const std::vector<std::uint8_t> first{static_cast<std::uint8_t>(numbers.front())};
    for (const CreatureType counting : {CreatureType::Priest, CreatureType::Marksman, CreatureType::Golem,
                                        CreatureType::GreenDragon}) { // each way of counting on
        // Numbers 254, 255, 256 would need a type that, given 254 alone, yields exactly those
        // three. The first type that matches is taken.
        const int creatureType = itemNumber(counting);
        if (groupNumbers(creatureType, first, numbers.size()) == numbers)
            return std::pair{creatureType, first};
    }
    return std::nullopt;
}

// What a project cannot express of the DEF, which then comes apart into pictures only; empty when
// a project can express all of it.
std::string whatNoProjectExpresses(const DefOutline& def)
{
    if (!defTypeOfCode(def.typeCode))
        return "its type code " + std::to_string(def.typeCode) + " is none a DEF type gives (64 to 73)";
    // Needs at least one record; extractDef throws on a DEF without any before it calls this.
    const std::uint32_t format = def.records.front().header.format;
    for (const auto& record : def.records)
        if (record.header.format != format)
            return "its frames are stored in more than one format";
    if (format != 0 && format != 1 && format != 3)
        return "its frames are stored in format " + std::to_string(format);
    for (std::size_t g = 0; g < def.groups.size(); ++g) {
        if (def.groups[g].offsets.empty())
            return "group " + std::to_string(g + 1) + " holds no frames";
    }
    // groupNumbering fails only when some number is past 255, so the loop finds a group to name in
    // the reason.
    if (!groupNumbering(def))
        for (std::size_t g = 0; g < def.groups.size(); ++g)
            if (def.groups[g].number > 255)
                return "group " + std::to_string(g + 1) + " has the number " + std::to_string(def.groups[g].number)
                       + ", past 255, and no creature type counts on to it";
    return {};
}

// Answers false instead of throwing, so that extractDef can fall back to pictures only. The sides
// are tested first, and the product is formed only from sides within the limit.
bool fitsAPicture(const PicturePlacement& p, const ExtractionOptions& options)
{
    return p.width <= kMaxPictureSide && p.height <= kMaxPictureSide
           && static_cast<std::uint64_t>(p.width) * static_cast<std::uint64_t>(p.height)
                  <= std::min(kMaxPicturePixels, options.maxPicturePixels);
}

// Every record's header and where its pixels lie, in file order: each record decoded once.
std::vector<RecordFacts> recordFacts(DefRecordReader& records)
{
    // The result runs parallel to the outline's records, which is why recordIndex can index it.
    // Only the shape of each box is kept, not its pixels.
    std::vector<RecordFacts> facts;
    for (const auto& record : records.outline().records)
        facts.push_back({record.header, boxShape(records.record(record.offset).box)});
    return facts;
}

// A picture's file, and why a rebuild would give its record other bytes (empty when it would not).
struct MadePicture {
    Bytes file;
    std::string difference;
};

// Turns a byte offset into a position in def.records by pointer distance, so `def` has to be the
// outline whose records the index is used for.
std::size_t recordIndex(const DefOutline& def, std::uint32_t offset)
{
    return static_cast<std::size_t>(recordAt(def, offset) - def.records.data());
}

// A picture to write: the record it shows, under a name.
struct PlannedPicture {
    std::uint32_t offset = 0;
    std::size_t frame = 0; // the first frame (from 1, in list order) it stands for
    FrameNameField name{};
};

struct PictureKey {
    std::uint32_t offset = 0;
    FrameNameField name{};
    // By hand: the C++ library of the WebAssembly build has no <=> for std::array yet.
    bool operator<(const PictureKey& other) const { return std::tie(offset, name) < std::tie(other.offset, other.name); }
};

// The pictures a project lists: one per record and name, so that names come back; `entryPicture`
// gets each entry's picture, in list order.
std::vector<PlannedPicture> picturesPerName(const DefOutline& def, std::vector<std::size_t>& entryPicture)
{
    std::vector<PlannedPicture> pictures;
    std::map<PictureKey, std::size_t> pictureFor;
    for (const auto& group : def.groups)
        for (std::size_t e = 0; e < group.offsets.size(); ++e) {
            const PictureKey key{group.offsets[e], group.names[e]};
            // emplace leaves a known key's picture number as it is. Entries (100, a), (100, b),
            // (100, a) thus make two pictures, and entryPicture becomes 0, 1, 0.
            const auto [found, added] = pictureFor.emplace(key, pictures.size());
            if (added)
                pictures.push_back({key.offset, entryPicture.size() + 1, key.name});
            // Has to come after the push above, which takes entryPicture.size() + 1 as the number
            // of the current frame.
            entryPicture.push_back(found->second);
        }
    return pictures;
}

// The pictures of a listing: one per record, named after its first frame.
std::vector<PlannedPicture> picturesPerRecord(const DefOutline& def)
{
    std::vector<PlannedPicture> pictures;
    std::map<std::uint32_t, bool> seen;
    std::size_t frame = 0;
    for (const auto& group : def.groups)
        for (std::size_t e = 0; e < group.offsets.size(); ++e) {
            ++frame;
            // Only the first entry that uses an offset inserts it, so later names of the same
            // record are passed over: (100, a), (100, b) gives one picture, named a.
            if (seen.emplace(group.offsets[e], true).second)
                pictures.push_back({group.offsets[e], frame, group.names[e]});
        }
    return pictures;
}

std::vector<std::string> fileNames(const std::vector<PlannedPicture>& pictures, const PictureNames& names)
{
    std::vector<std::string> files;
    for (std::size_t p = 0; p < pictures.size(); ++p)
        files.push_back(names.file(p));
    return files;
}

// Expects a DEF for which whatNoProjectExpresses found nothing: the type code must map to a DEF
// type and groupNumbering must have a result, as neither is tested again here.
BuildSettings projectSettings(const DefOutline& def, const RebuildLayout& layout, const std::string& stem,
                              const std::string& nameMask)
{
    BuildSettings settings;
    // The frame type depends on the size as well as on the stored format, so a DEF of 32 x 32 is
    // passed on as tiles.
    const bool tiles = def.width == kTileSide && def.height == kTileSide;
    settings.frameType = itemNumber(frameTypeOf(static_cast<FrameFormat>(layout.format), tiles));
    settings.defType = defTypeOfCode(def.typeCode).value();
    settings.creatureType = groupNumbering(def)->first;
    settings.defPath = stem + ".def";
    settings.nameMask = nameMask;
    // Without a fixed canvas no size is set; extractDef then expects the rebuilt DEF to have the
    // size of the first picture.
    if (layout.fixedCanvas) {
        settings.fixedSize = true;
        settings.width = std::to_string(layout.fixedCanvas->first);
        settings.height = std::to_string(layout.fixedCanvas->second);
    }
    if (layout.offsets.x != 0) {
        settings.offsetXOn = true;
        settings.offsetX = std::to_string(layout.offsets.x);
    }
    if (layout.offsets.y != 0) {
        settings.offsetYOn = true;
        settings.offsetY = std::to_string(layout.offsets.y);
    }
    return settings;
}

// "frame 3 (2/stand01.bmp)", as builds name frames.
std::string frameLabel(const PlannedPicture& picture, const std::string& file)
{
    return "frame " + std::to_string(picture.frame) + " (" + file + ")";
}

// Sizes every picture before the output is opened, so a picture over the limit throws before any
// is drawn. `reason` is empty when the caller's options asked for pictures only.
ExtractionResult extractPicturesOnly(DefRecordReader& records, const std::string& defName, const std::string& stem,
                                     const std::filesystem::path& folder, const ExtractionOptions& options,
                                     const std::string& reason)
{
    const DefOutline& def = records.outline();
    const std::vector<PlannedPicture> pictures = picturesPerRecord(def);
    std::vector<FrameNameField> names;
    for (const auto& picture : pictures)
        names.push_back(picture.name);
    const PictureNames pictureNames(names, options.format == PictureFormat::Png ? ".png" : ".bmp");

    // Each picture holds the record's canvas and every pixel the record stores, wherever its
    // margins put them; the listing says where the canvas lies in it.
    std::map<std::uint32_t, ListedPicture> listed;
    for (std::size_t p = 0; p < pictures.size(); ++p) {
        const FrameHeader& h = recordAt(def, pictures[p].offset)->header;
        PicturePlacement placement;
        // A negative margin puts pixels left of the canvas, so the canvas moves right by that
        // much. Left margin -5, box width 20 and full width 30 give origin 5, box at 0 and picture
        // width 35; with margin 4 they are 0, 4 and 30. The margin is widened before it is
        // negated, so the negation cannot overflow.
        const std::int64_t originX = std::max<std::int64_t>(0, -std::int64_t{h.leftMargin});
        const std::int64_t originY = std::max<std::int64_t>(0, -std::int64_t{h.topMargin});
        placement.boxLeft = originX + h.leftMargin;
        placement.boxTop = originY + h.topMargin;
        // The 1 keeps a record with neither canvas nor pixels from asking for a picture of no
        // width.
        placement.width = std::max<std::int64_t>({originX + h.fullWidth, placement.boxLeft + h.width, 1});
        placement.height = std::max<std::int64_t>({originY + h.fullHeight, placement.boxTop + h.height, 1});
        const std::string frame = defName + ": the frame at byte " + std::to_string(pictures[p].offset);
        checkPictureSize(placement.width, placement.height, frame);
        const auto pixels = static_cast<std::uint64_t>(placement.width) * static_cast<std::uint64_t>(placement.height);
        if (pixels > options.maxPicturePixels)
            throw Error(frame + ": picture of " + std::to_string(placement.width) + " x "
                        + std::to_string(placement.height) + " pixels is more than the "
                        + std::to_string(options.maxPicturePixels) + " pixels this extraction takes");
        // picturesPerRecord gives an offset once, so no entry is lost here and the lookup by
        // offset further down finds each picture's placement.
        listed.emplace(pictures[p].offset, ListedPicture{pictureNames.file(p), placement});
    }

    ExtractionResult result;
    result.picturesOnly = true;
    result.picturesOnlyReason = reason;
    result.listing = folder / (stem + ".txt");
    result.pictures = pictures.size();
    for (const auto& group : def.groups)
        result.entries += group.offsets.size();
    // There is one picture per record here, so fewer pictures than entries means that some record
    // serves several entries.
    result.sharesRecords = pictures.size() < result.entries;

    const ExistingFile existing = options.replaceExisting ? ExistingFile::ReplaceItself : ExistingFile::Refuse;
    ExtractionOutput output(folder, pathFromText(defName), existing, fileNames(pictures, pictureNames), result.listing);
    const Palette palette = defPalette(def);
    // addPicture is given no index, so this loop follows the order of the file names handed to the
    // output. Each record is read when its turn comes, which keeps the pictures from piling up in
    // memory.
    for (const auto& picture : pictures)
        output.addPicture(pictureOf(records.record(picture.offset).box, listed.at(picture.offset).placement, palette));
    output.commit(defListing(def, defName, reason, listed));
    return result;
}

} // namespace

ExtractionResult extractDef(const std::filesystem::path& def, const std::filesystem::path& folder,
                            const ExtractionOptions& options)
{
    const std::string defName = displayPath(def);
    const std::string stem = displayPath(def.stem());
    // The whole file is checked first, keeping only the record headers; pictures are made one at
    // a time below.
    DefRecordReader records(def);
    const DefOutline& info = records.outline();
    // The checks and the layout below read the first record and the first picture, so an empty DEF
    // has to stop here.
    if (info.records.empty())
        throw Error(defName + ": holds no frames; a project needs at least one");

    // A request for pictures only skips the check and leaves the reason empty; otherwise a reason
    // that is not empty is what triggers the fallback.
    std::string noProject = options.picturesOnly ? "" : whatNoProjectExpresses(info);
    if (options.picturesOnly || !noProject.empty())
        return extractPicturesOnly(records, defName, stem, folder, options, noProject);

    std::vector<std::size_t> entryPicture;
    const std::vector<PlannedPicture> pictures = picturesPerName(info, entryPicture);
    const std::vector<RecordFacts> facts = recordFacts(records);
    const RebuildLayout layout = planRebuildLayout(info.records.front().header.format, info.width, info.height, facts,
                                                   recordIndex(info, pictures.front().offset));
    std::vector<PicturePlacement> placements;
    for (std::size_t p = 0; p < pictures.size(); ++p) {
        // The first picture is marked because, without a fixed canvas, its size becomes that of
        // the rebuilt DEF.
        placements.push_back(placeRecord(layout, facts[recordIndex(info, pictures[p].offset)], p == 0));
        // One picture that does not fit sends the whole DEF to the listing. Nothing has been
        // written at this point, so the fallback starts afresh.
        if (!fitsAPicture(placements.back(), options))
            return extractPicturesOnly(records, defName, stem, folder, options,
                                       "its frames' margins lie too far apart for pictures on one canvas");
    }

    std::vector<FrameNameField> names;
    for (const auto& picture : pictures)
        names.push_back(picture.name);
    const PictureNames pictureNames(names, options.format == PictureFormat::Png ? ".png" : ".bmp");
    const std::vector<std::string> files = fileNames(pictures, pictureNames);

    ExtractionResult result;
    result.project = folder / (stem + ".h3l");
    result.pictures = pictures.size();
    result.entries = entryPicture.size();
    // Uses are counted by record, since comparing pictures with entries would miss a record stored
    // under two names: (100, a), (100, b) makes two pictures for two entries, yet record 100 is
    // shared.
    std::map<std::uint32_t, std::size_t> uses;
    for (const auto& group : info.groups)
        for (const std::uint32_t offset : group.offsets)
            ++uses[offset];
    result.sharesRecords = std::any_of(uses.begin(), uses.end(), [](const auto& use) { return use.second > 1; });
    const BuildSettings settings = projectSettings(info, layout, stem, pictureNames.nameMask());
    result.rebuildCommand = "spritel build " + commandWord(displayPath(result.project)) + " -o "
                            + commandWord(settings.defPath) + (result.sharesRecords ? " --share-frames" : "");

    // What a rebuild would give otherwise, beyond the records themselves (checked as they are drawn).
    std::vector<std::string>& differences = result.rebuildDifferences;
    // `differences` refers to the list inside `result`. This assignment replaces its content, so
    // it has to come before the first push_back.
    differences = layout.differences;
    if (const std::string container = containerDifference(info); !container.empty())
        differences.push_back(container);
    const PicturePlacement& first = placements.front();
    // The size a build would give the DEF: the fixed canvas where the layout has one, else that of
    // the first picture.
    const std::pair<std::int64_t, std::int64_t> rebuiltSize
        = layout.fixedCanvas ? std::pair<std::int64_t, std::int64_t>(*layout.fixedCanvas) : std::pair{first.width, first.height};
    if (rebuiltSize != std::pair<std::int64_t, std::int64_t>{info.width, info.height})
        differences.push_back("its size " + std::to_string(info.width) + " x " + std::to_string(info.height)
                              + " comes back as " + std::to_string(rebuiltSize.first) + " x "
                              + std::to_string(rebuiltSize.second));
    for (std::size_t p = 0; p < pictures.size(); ++p)
        if (!pictureNames.comesBack(p)) {
            // The plain name goes to the caller's list, while the difference also says which frame
            // and file it belongs to.
            result.changedNames.push_back(storedName(pictures[p].name));
            differences.push_back(frameLabel(pictures[p], files[p]) + ": its name '" + frameNameText(pictures[p].name)
                                  + "' does not come back from a file name");
        }

    FrameList list;
    const std::vector<std::uint8_t> numberTable = groupNumbering(info)->second;
    // The table can be shorter than the list of groups: where a creature type counts on, it holds
    // the first number alone and the other groups get theirs from the type.
    for (std::size_t g = 0; g < numberTable.size(); ++g)
        list.setGroupNumber(g, numberTable[g]);
    // `entry` runs on across the groups, in the order in which picturesPerName filled
    // entryPicture. A shared picture is listed once for each entry that uses it.
    for (std::size_t g = 0, entry = 0; g < info.groups.size(); ++g) {
        for (std::size_t e = 0; e < info.groups[g].offsets.size(); ++e)
            list.append(files[entryPicture[entry++]]);
        list.appendSeparator();
    }
    // The text is parsed again at once, because a file name might not survive the DefList's
    // syntax. A mismatch is reported as a difference, and this same text is what gets committed at
    // the end.
    const std::string projectText = formatDefList(list, settings);
    const DefListContent readBack = parseDefList(projectText, DefListKind::Settings, displayPath(result.project));
    std::vector<std::string> entries;
    for (const auto& entry : list.entries())
        entries.push_back(entry.text);
    if (readBack.entries != entries)
        differences.push_back("its frames' file names do not all read back from a DefList as written");

    const ExistingFile existing = options.replaceExisting ? ExistingFile::ReplaceItself : ExistingFile::Refuse;
    ExtractionOutput output(folder, def, existing, files, result.project);
    const Palette palette = defPalette(info);
    const PictureSize firstSize{first.width, first.height};
    // Pictures are drawn, checked and encoded on every core; their files are written in order here.
    std::mutex reading;
    // Runs on the worker threads, so it reads the plans above but must not append to
    // `differences`; what it finds travels back in MadePicture.
    auto makePicture = [&](std::size_t p, unsigned) {
        // One read of the record serves both its pixels and the comparison with its bytes.
        Bytes stored;
        {
            // The workers share one reader, so reads take turns. The lock ends with this block,
            // which lets decoding, comparing and encoding run side by side.
            const std::lock_guard lock(reading);
            stored = records.recordBytes(pictures[p].offset);
        }
        const Bitmap picture = pictureOf(decodeFrameRecord(stored, pictures[p].offset).box, placements[p], palette);
        MadePicture made;
        // Without a result, made.difference holds why the build refused, and the prefix is put
        // before it below. With one, it is overwritten by the comparison of the two records'
        // bytes.
        const std::optional<Bytes> again = encodeAgain(picture, layout, firstSize, made.difference);
        if (!again)
            made.difference = "a build refuses its picture: " + made.difference;
        else
            made.difference = recordDifference(stored, *again);
        made.file = output.pictureFile(p, picture);
        return made;
    };
    const unsigned threads = workerCount(0, pictures.size());
    OrderedWorkers<MadePicture> workers(pictures.size(), threads, 2 * std::size_t{threads}, makePicture);
    for (std::size_t p = 0; p < pictures.size(); ++p) {
        // Taking results by rising index keeps files and differences in list order, whichever
        // worker finishes first. Both are added on this thread alone, so they need no lock.
        const MadePicture made = workers.take(p);
        if (!made.difference.empty())
            differences.push_back(frameLabel(pictures[p], files[p]) + ": " + made.difference);
        output.addPictureFile(made.file);
    }
    // Comes after the last picture has been added; an exception from a worker or from the output
    // skips it.
    output.commit(projectText);
    return result;
}

} // namespace spritel
