// Extraction keeps every stored pixel, says why a rebuild would differ, and takes DEFs that no
// project can express apart into pictures and a listing.
#include "extract/def_extraction.h"

#include "compile/def_build.h"
#include "compile/def_container.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/output_file.h"
#include "core/picture.h"
#include "decode/def_reader.h"
#include "deflist/deflist.h"
#include "encode/block_segment_format.h"
#include "encode/row_segment_format.h"
#include "tests/decode/other_encoders.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace spritel {
namespace {

using test::TempDir;

const std::string S = kSeparatorText;

struct QuietReporter : BuildReporter {
    bool continueAfterPaletteWarnings() override { return true; }
};

Bytes build(Project project, const fs::path& def)
{
    project.settings.defPath = def.string();
    QuietReporter reporter;
    EXPECT_EQ(buildDef(project, reporter).outcome, BuildOutcome::Built);
    return readFile(def);
}

Project loadProject(const fs::path& file) { return projectFromDefList(readDefList(file)); }

std::size_t opaquePixels(const Bitmap& picture)
{
    return static_cast<std::size_t>(std::count_if(picture.pixels.begin(), picture.pixels.end(), [](std::uint8_t p) { return p != 0; }));
}

// Pixels other than index 0 in every distinct record of a DEF.
std::size_t opaquePixelsInDef(const fs::path& def)
{
    const DefFileInfo info = parseDef(readFile(def));
    std::size_t count = 0;
    for (const auto& record : info.frames)
        count += opaquePixels(record.frame.box);
    return count;
}

// Pixels other than index 0 in the pictures of a folder and its subfolders.
std::size_t opaquePixelsInPictures(const fs::path& folder)
{
    std::size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto extension = entry.path().extension();
        if (extension == ".bmp" || extension == ".png")
            count += opaquePixels(std::get<Bitmap>(readPicture(entry.path())));
    }
    return count;
}

// A frame with opaque pixels in its four corners, so any cut shows.
Bitmap cornered(std::int32_t w, std::int32_t h, std::uint8_t index)
{
    Bitmap b(w, h);
    b.palette = test::greyPalette();
    b.at(0, 0) = index;
    b.at(w - 1, 0) = static_cast<std::uint8_t>(index + 1);
    b.at(0, h - 1) = static_cast<std::uint8_t>(index + 2);
    b.at(w - 1, h - 1) = static_cast<std::uint8_t>(index + 3);
    return b;
}

// Boxes at negative margins (manual offsets) and past the declared canvas (format 1 frames larger
// than the first, whose size the header holds) come back whole and rebuild the same bytes.
TEST(LosslessExtraction, BoxesOutsideTheCanvasKeepEveryPixel)
{
    struct Case {
        const char* label;
        int frameType;
        int offsetX;
        int offsetY;
        std::optional<std::pair<int, int>> canvas;
    };
    const Case cases[] = {
        {"format 1, offsets past every frame's left and top", 0, 12, 9, {}},
        {"format 1, negative offsets", 0, -7, -4, {}},
        {"format 1, a fixed canvas smaller than the frames", 0, 5, 3, std::pair{10, 12}},
        {"format 3, offsets", 2, 40, 30, {}},
        {"format 3, negative offsets on a fixed canvas", 2, -3, -6, std::pair{40, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        writeBitmap(dir / "small.bmp", cornered(6, 5, 8));
        writeBitmap(dir / "large.bmp", cornered(30, 20, 20));
        Bitmap empty(9, 7);
        empty.palette = test::greyPalette();
        writeBitmap(dir / "empty.bmp", empty);
        Project project;
        project.folder = dir.path();
        project.frames.setEntries({"small.bmp", "large.bmp", S, "empty.bmp", S});
        BuildSettings& s = project.settings;
        s.frameType = c.frameType;
        s.offsetXOn = s.offsetYOn = true;
        s.offsetX = std::to_string(c.offsetX);
        s.offsetY = std::to_string(c.offsetY);
        if (c.canvas) {
            s.fixedSize = true;
            s.width = std::to_string(c.canvas->first);
            s.height = std::to_string(c.canvas->second);
        }
        const Bytes original = build(project, dir / "orig.def");

        const ExtractionResult result = extractDef(dir / "orig.def", dir / "parts");
        EXPECT_TRUE(result.rebuildDifferences.empty()) << result.rebuildDifferences.front();
        EXPECT_EQ(opaquePixelsInPictures(dir / "parts"), opaquePixelsInDef(dir / "orig.def"));
        EXPECT_EQ(build(loadProject(result.project), dir / "again.def"), original);
    }
}

// Records no build of ours could make together keep their pixels, and the extraction says why the
// rebuild differs: two empty frames that stood at two different left offsets, and a record
// encoded otherwise than ours.
TEST(LosslessExtraction, WhatARebuildCannotGiveBackIsListed)
{
    const Bitmap box = test::bitmapFromRows({{0, 9, 9, 1}, {0, 0, 1, 0}, {7, 7, 7, 200}});
    Bitmap empty(4, 3);
    std::vector<Bytes> records{encodeRowSegmentFrame(empty, {4, 3, {2, 0}}),
                               encodeRowSegmentFrame(empty, {4, 3, {4, 0}}),
                               test::encodeRowSegmentsOtherwise(box, {.literalsForAll = true})};
    std::vector<DefGroupBlock> groups(1);
    for (const char* name : {"emptyone.pcx", "emptytwo.pcx", "otherone.pcx"}) {
        FrameNameField field{};
        std::copy(name, name + std::strlen(name), field.begin());
        groups[0].names.push_back(field);
    }
    TempDir dir;
    writeFileAtomically(dir / "odd.def", assembleDef(0x47, 4, 3, test::greyPalette(), groups, records));

    const ExtractionResult result = extractDef(dir / "odd.def", dir / "parts");
    EXPECT_FALSE(result.picturesOnly);
    const auto& why = result.rebuildDifferences;
    const auto says = [&](const std::string& text) {
        return std::any_of(why.begin(), why.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(says("the frames' left margins fit no one manual offset")) << testing::PrintToString(why);
    EXPECT_TRUE(says("frame 3 (otherone.bmp): its pixels are encoded otherwise than a build encodes them"))
        << testing::PrintToString(why);
    EXPECT_EQ(opaquePixelsInPictures(dir / "parts"), opaquePixels(box));
}

// A DEF that no project can express comes apart into one picture per record and a listing;
// --pictures-only does the same for any DEF.
TEST(LosslessExtraction, DefsNoProjectExpressesComeApartIntoPictures)
{
    const Bitmap box = test::bitmapFromRows({{0, 9, 9, 1}, {0, 0, 1, 0}, {7, 7, 7, 200}});
    const Bytes rows = encodeRowSegmentFrame(box, {4, 3, {-2, 1}});
    const Bytes blocks = encodeBlockSegmentFrame(box, {}, "b");
    const auto named = [](const char* name) {
        FrameNameField field{};
        std::copy(name, name + std::strlen(name), field.begin());
        return field;
    };
    struct Case {
        const char* label;
        std::uint32_t typeCode;
        std::vector<DefGroupBlock> groups;
        std::vector<Bytes> records;
        std::string reason;
    };
    const std::vector<Case> cases{
        {"type code", 0x30, {{0, {named("a.pcx")}}}, {rows}, "its type code 48 is none a DEF type gives (64 to 73)"},
        {"group number", 0x42, {{0, {named("a.pcx")}}, {300, {named("b.pcx")}}}, {rows, rows},
         "group 2 has the number 300, past 255, and no creature type counts on to it"},
        {"formats", 0x42, {{0, {named("a.pcx"), named("b.pcx")}}}, {rows, blocks},
         "its frames are stored in more than one format"},
        {"empty group", 0x42, {{0, {named("a.pcx")}}, {1, {}}}, {rows}, "group 2 holds no frames"},
        {"asked for", 0x42, {{0, {named("a.pcx")}}}, {rows}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        writeFileAtomically(dir / "t.def", assembleDef(c.typeCode, 4, 3, test::greyPalette(), c.groups, c.records));

        const ExtractionResult result = extractDef(dir / "t.def", dir / "parts", {.picturesOnly = c.reason.empty()});
        EXPECT_TRUE(result.picturesOnly);
        EXPECT_EQ(result.picturesOnlyReason, c.reason);
        EXPECT_EQ(result.listing, dir / "parts" / "t.txt");
        EXPECT_FALSE(fs::exists(dir / "parts" / "t.h3l"));
        EXPECT_EQ(result.pictures, c.records.size());
        EXPECT_EQ(opaquePixelsInPictures(dir / "parts"), c.records.size() * opaquePixels(box));
        const Bytes listing = readFile(result.listing);
        const std::string text(listing.begin(), listing.end());
        EXPECT_NE(text.find("group 0 (position 1): "), std::string::npos) << text;
        // The box starts a row above its canvas: the picture holds that row too.
        EXPECT_NE(text.find("  frame 1  'a.pcx'  a.bmp  record at byte "), std::string::npos) << text;
        EXPECT_NE(text.find("format 1  full 4 x 3  box 4 x 3  margins 2, -1  canvas origin in the picture 0, 1"),
                  std::string::npos)
            << text;
    }
}

// Counting on from its first number takes a creature's groups past 255, which no group-number
// table holds: the project numbers them the same way.
TEST(LosslessExtraction, GroupNumbersCountedPast255ComeBack)
{
    TempDir dir;
    writeBitmap(dir / "a.bmp", cornered(8, 8, 8));
    Project project;
    project.folder = dir.path();
    project.frames.setEntries({"a.bmp", S, "a.bmp", S, "a.bmp", S});
    project.frames.setGroupNumber(0, 254);
    project.settings.creatureType = 7;
    const Bytes original = build(project, dir / "c.def");
    ASSERT_EQ(parseDef(original).groups.back().number, 256u);

    const ExtractionResult result = extractDef(dir / "c.def", dir / "parts");
    EXPECT_FALSE(result.picturesOnly) << result.picturesOnlyReason;
    EXPECT_TRUE(result.rebuildDifferences.empty());
    EXPECT_EQ(build(loadProject(result.project), dir / "again.def"), original);
}

#ifndef _WIN32
// Frames of one name go into numbered subfolders; a subfolder standing there as a link to another
// place is refused before anything is written, so no picture lands where the link points.
TEST(LosslessExtraction, ClashFolderThatIsALinkIsRefused)
{
    TempDir dir;
    writeBitmap(dir / "creature_a.bmp", cornered(8, 8, 8));
    writeBitmap(dir / "creature_b.bmp", cornered(8, 8, 30));
    Project project;
    project.folder = dir.path();
    project.frames.setEntries({"creature_a.bmp", "creature_b.bmp", S});
    build(project, dir / "c.def");
    fs::create_directories(dir / "elsewhere");
    fs::create_directories(dir / "parts");
    fs::create_directory_symlink(dir / "elsewhere", dir / "parts" / "2");

    EXPECT_THROW(extractDef(dir / "c.def", dir / "parts"), Error);
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
    EXPECT_FALSE(fs::exists(dir / "parts" / "creature.bmp"));

    fs::remove(dir / "parts" / "2");
    const ExtractionResult result = extractDef(dir / "c.def", dir / "parts");
    EXPECT_TRUE(fs::exists(dir / "parts" / "2" / "creature.bmp"));
    EXPECT_TRUE(result.rebuildDifferences.empty());
    EXPECT_EQ(build(loadProject(result.project), dir / "again.def"), readFile(dir / "c.def"));
}
#endif

} // namespace
} // namespace spritel
