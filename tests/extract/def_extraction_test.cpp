// DEF files taken apart and built again: byte for byte where the project can say everything the
// DEF holds, pixel for pixel where it cannot.
#include "extract/def_extraction.h"

#include "compile/def_build.h"
#include "compile/def_container.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/output_file.h"
#include "core/picture.h"
#include "decode/def_reader.h"
#include "deflist/deflist.h"
#include "encode/raw_format.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <random>

namespace fs = std::filesystem;

namespace spritel {
namespace {

using test::TempDir;

const std::string S = kSeparatorText;
const fs::path kExamples = fs::path(SPRITEL_SOURCE_DIR) / "examples";

struct QuietReporter : BuildReporter {
    bool continueAfterPaletteWarnings() override { return true; }
};

// Builds the project into `def` and returns the file's bytes.
Bytes build(Project project, const fs::path& def, bool share = false)
{
    project.settings.defPath = def.string();
    project.options.shareIdenticalRecords = share;
    QuietReporter reporter;
    const BuildResult result = buildDef(project, reporter);
    EXPECT_EQ(result.outcome, BuildOutcome::Built);
    return readFile(def);
}

Project loadProject(const fs::path& file) { return projectFromDefList(readDefList(file)); }

// The pictures an extracted project lists, entry by entry.
std::vector<Bitmap> listedPictures(const fs::path& projectFile)
{
    const Project project = loadProject(projectFile);
    std::vector<Bitmap> pictures;
    for (const auto& entry : project.frames.entries())
        if (!entry.isSeparator())
            pictures.push_back(std::get<Bitmap>(readPicture(project.resolve(entry.text))));
    return pictures;
}

void expectSamePictures(const std::vector<Bitmap>& a, const std::vector<Bitmap>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].width, b[i].width) << "picture " << i;
        EXPECT_EQ(a[i].height, b[i].height) << "picture " << i;
        EXPECT_EQ(a[i].pixels, b[i].pixels) << "picture " << i;
        EXPECT_EQ(a[i].palette, b[i].palette) << "picture " << i;
    }
}

TEST(DefExtraction, BundledExamplesComeBackByteForByte)
{
    for (const char* name : {"creature", "tiles"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        const fs::path original = dir / (std::string(name) + ".def");
        const Bytes bytes = build(loadProject(kExamples / name / (std::string(name) + ".h3l")), original);

        const ExtractionResult result = extractDef(original, dir / "parts");
        EXPECT_EQ(result.project, dir / "parts" / (std::string(name) + ".h3l"));
        EXPECT_FALSE(result.sharesRecords);
        EXPECT_TRUE(result.changedNames.empty());
        EXPECT_EQ(result.rebuildCommand,
                  "spritel build " + result.project.string() + " -o " + name + ".def");
        EXPECT_EQ(build(loadProject(result.project), dir / "again.def"), bytes);
    }
}

// A picture of random size and content: a transparent surround, runs of the low (special)
// indices and literals.
Bitmap randomPicture(std::mt19937& rng, std::int32_t w, std::int32_t h, bool empty = false)
{
    Bitmap b(w, h);
    b.palette = test::greyPalette(3);
    if (empty)
        return b;
    const std::int32_t left = static_cast<std::int32_t>(rng() % static_cast<unsigned>(w / 2));
    const std::int32_t top = static_cast<std::int32_t>(rng() % static_cast<unsigned>(h / 2));
    for (std::int32_t y = top; y < h - static_cast<std::int32_t>(rng() % 3); ++y)
        for (std::int32_t x = left; x < w - static_cast<std::int32_t>(rng() % 4); ++x) {
            const auto r = rng() % 8;
            b.at(x, y) = static_cast<std::uint8_t>(r == 0 ? 0 : r < 3 ? 1 + rng() % 7 : 8 + rng() % 248);
        }
    return b;
}

struct RandomProject {
    const char* label;
    int frameType;
    bool shadow;
    bool border;
    std::optional<std::pair<int, int>> canvas;
    std::string nameMask;
    std::optional<std::pair<int, int>> offsets;
};

// Frame names of every length class: short file names, padded ones, long ones cut to one name.
const std::vector<std::string> kFrameFiles{"ab.bmp",        "walk01.bmp", "mosswk01.bmp", S,
                                           "creature_a.bmp", "creature_b.bmp", "x.bmp", S,
                                           "stand.bmp",     S};

class RandomProjects : public testing::TestWithParam<RandomProject> {};

TEST_P(RandomProjects, ComeBackAfterExtraction)
{
    const RandomProject& c = GetParam();
    TempDir dir;
    std::mt19937 rng(static_cast<unsigned>(c.frameType * 131 + c.shadow * 7 + c.border * 3 + (c.canvas ? 1 : 0)));
    const bool raw = c.frameType == 1 || c.frameType == 3;
    Project project;
    project.folder = dir.path();
    project.frames.setEntries(kFrameFiles);
    for (std::size_t i = 0; i < kFrameFiles.size(); ++i) {
        if (kFrameFiles[i] == S)
            continue;
        const std::int32_t w = raw ? 32 : 8 + static_cast<std::int32_t>(rng() % 30);
        const std::int32_t h = raw ? 32 : 8 + static_cast<std::int32_t>(rng() % 30);
        writeBitmap(dir / kFrameFiles[i], randomPicture(rng, w, h, kFrameFiles[i] == "x.bmp"));
        project.frames.setChecked(i, i % 2 == 0);
    }
    project.frames.setGroupNumber(0, 4);
    project.frames.setGroupNumber(1, 0);
    project.frames.setGroupNumber(2, 9);
    BuildSettings& s = project.settings;
    s.frameType = c.frameType;
    s.defType = 3;
    s.creatureType = kOwnNumbersCreatureType;
    s.shadow = c.shadow;
    s.border = c.border;
    if (c.canvas) {
        s.fixedSize = true;
        s.width = std::to_string(c.canvas->first);
        s.height = std::to_string(c.canvas->second);
    }
    s.nameMask = c.nameMask;
    if (c.offsets) {
        s.offsetXOn = s.offsetYOn = true;
        s.offsetX = std::to_string(c.offsets->first);
        s.offsetY = std::to_string(c.offsets->second);
    }
    const Bytes original = build(project, dir / "orig.def");

    const ExtractionResult first = extractDef(dir / "orig.def", dir / "one");
    EXPECT_EQ(first.entries, 7u);
    EXPECT_EQ(first.pictures, 7u);
    EXPECT_EQ(build(loadProject(first.project), dir / "again.def"), original);
    EXPECT_TRUE(first.rebuildDifferences.empty()) << first.rebuildDifferences.front();
    EXPECT_TRUE(first.changedNames.empty());
}

INSTANTIATE_TEST_SUITE_P(
    DefExtraction, RandomProjects,
    testing::Values(RandomProject{"RowSegment", 0, false, false, {}, "", {}},
                    RandomProject{"RowSegmentShadowBorder", 0, true, true, {}, "", {}},
                    RandomProject{"RowSegmentCut", 0, true, false, std::pair{14, 12}, "", {}},
                    RandomProject{"RowSegmentExtended", 0, false, true, std::pair{50, 45}, "", {}},
                    RandomProject{"RowSegmentNameMask", 0, false, false, {}, "run", {}},
                    RandomProject{"RowSegmentOffsets", 0, false, false, {}, "", std::pair{-3, 2}},
                    RandomProject{"BlockSegment", 2, false, false, {}, "", {}},
                    RandomProject{"BlockSegmentShadow", 2, true, false, {}, "", {}},
                    RandomProject{"BlockSegmentCut", 2, true, false, std::pair{20, 16}, "", {}},
                    RandomProject{"BlockSegmentOffsets", 2, false, false, {}, "", std::pair{4, -5}},
                    RandomProject{"Raw", 1, false, false, {}, "", {}},
                    RandomProject{"RawShadowOtherSize", 1, true, false, std::pair{64, 40}, "", {}},
                    RandomProject{"RawTiles", 3, false, false, {}, "", {}},
                    RandomProject{"RawNameMask", 3, false, false, {}, "t", {}}),
    [](const testing::TestParamInfo<RandomProject>& info) { return std::string(info.param.label); });

// Entries that share a record share a picture under one name; a record shared under two names
// gets a picture per name. With --share-frames the rebuild shares them again.
TEST(DefExtraction, SharedRecordsComeBackWithSharing)
{
    TempDir dir;
    std::mt19937 rng(5);
    const Bitmap a = randomPicture(rng, 20, 18);
    writeBitmap(dir / "a.bmp", a);
    writeBitmap(dir / "twin.bmp", a);
    writeBitmap(dir / "b.bmp", randomPicture(rng, 20, 18));
    Project project;
    project.folder = dir.path();
    project.frames.setEntries({"a.bmp", "b.bmp", S, "a.bmp", "twin.bmp", "a.bmp", S});
    project.settings.creatureType = kOwnNumbersCreatureType;
    const Bytes original = build(project, dir / "shared.def", true);
    ASSERT_EQ(parseDef(original).frames.size(), 2u);

    const ExtractionResult result = extractDef(dir / "shared.def", dir / "parts");
    EXPECT_EQ(result.entries, 5u);
    EXPECT_EQ(result.pictures, 3u);
    EXPECT_TRUE(result.sharesRecords);
    EXPECT_EQ(result.rebuildCommand, "spritel build " + result.project.string() + " -o shared.def --share-frames");
    EXPECT_EQ(build(loadProject(result.project), dir / "again.def", true), original);
}

// File names follow the stored frame names; those a rebuild cannot give back are reported.
TEST(DefExtraction, PictureNamesLeadBackToTheFrameNames)
{
    struct Case {
        std::string stored;
        std::string file;
        bool comesBack;
    };
    const std::vector<Case> cases{
        {"mosswk01.pcx", "mosswk01.bmp", true},        // a file name of 12 or more characters
        {"\xCD\xCDwalk01.pcx", "walk01.bmp", true},    // a padded one of 9 to 11
        {"ab.bmp.pcx", "ab.bmp", true},                // a whole file name of up to 8
        {"creature.pcx", "creature.bmp", true},
        {"creature.pcx", "2/creature.bmp", true},      // a clash goes into a numbered folder
        {"walk01.pcx", "2/walk01.bmp", false},         // a name mask's name, among others
        {"my frame.pcx", "my frame.bmp", true},        // blanks
#ifdef _WIN32
        {"a:b*xyz1.pcx", "a_b_xyz1.bmp", false},       // characters no file name holds here
#else
        {"a:b*xyz1.pcx", "a_b*xyz1.bmp", false},       // ":" would cut the frame name
#endif
        {"", "frame9.bmp", false},
        {"WALK01.pcx", "3/WALK01.bmp", false},         // a clash when letter case is ignored
        // Names are Windows-1250, file names UTF-8
        {"walking\xBF.pcx", "walking\xC5\xBC.bmp", true},                         // walkingż
        {"\x9F" "d\x9F" "b\xB3o01.pcx", "\xC5\xBA" "d\xC5\xBA" "b\xC5\x82o01.bmp", true}, // źdźbło01
        {"\xAF" "abcde01.pcx", "\xC5\xBB" "abcde01.bmp", true},                   // Żabcde01
        {"\xBF" "abcde01.pcx", "2/\xC5\xBC" "abcde01.bmp", true},                 // żabcde01: Ż... ignoring case
    };
    std::vector<DefGroupBlock> groups(1);
    std::vector<Bytes> records;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        FrameNameField field{};
        std::copy(cases[i].stored.begin(), cases[i].stored.end(), field.begin());
        groups[0].names.push_back(field);
        records.push_back(encodeRawFrame(Bitmap(32, 32, static_cast<std::uint8_t>(i)), "frame"));
    }
    TempDir dir;
    writeFileAtomically(dir / "names.def", assembleDef(0x45, 32, 32, Palette{}, groups, records));

    const ExtractionResult result = extractDef(dir / "names.def", dir / "parts");
    const Project project = loadProject(result.project);
    std::vector<std::string> expectedChanged;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(project.frames[i].text, cases[i].file);
        EXPECT_TRUE(fs::exists(dir / "parts" / pathFromText(cases[i].file))) << cases[i].file;
        EXPECT_EQ(frameName(cases[i].file, "") == groups[0].names[i], cases[i].comesBack) << cases[i].file;
        if (!cases[i].comesBack)
            expectedChanged.push_back(cases[i].stored);
    }
    EXPECT_EQ(result.changedNames, expectedChanged);
    EXPECT_EQ(project.settings.frameType, 3);
    EXPECT_EQ(project.settings.defType, 4);
}

// A DEF of one 16 x 16 frame, built in `dir` under `name`.
Bytes buildOneFrameDef(const TempDir& dir, const std::string& name)
{
    std::mt19937 rng(9);
    writeBitmap(dir / "a.bmp", randomPicture(rng, 16, 16));
    Project project;
    project.folder = dir.path();
    project.frames.setEntries({"a.bmp", S});
    return build(project, dir / name);
}

// A DEF cut short leaves the folder as it was.
TEST(DefExtraction, NothingIsWrittenForADefThatCannotBeRead)
{
    TempDir dir;
    const Bytes whole = buildOneFrameDef(dir, "whole.def");

    Bytes cut(whole.begin(), whole.end() - 5);
    writeFileAtomically(dir / "cut.def", cut);
    EXPECT_THROW(extractDef(dir / "cut.def", dir / "missing"), DecodeError);
    EXPECT_FALSE(fs::exists(dir / "missing"));
    // A caller that handles every Error handles a damaged DEF too, and can still tell where.
    try {
        (void)extractDef(dir / "cut.def", dir / "missing");
        ADD_FAILURE() << "a cut DEF was extracted";
    } catch (const Error& e) {
        const auto* damage = dynamic_cast<const DecodeError*>(&e);
        ASSERT_NE(damage, nullptr) << e.what();
        EXPECT_LE(damage->offset(), cut.size());
    }
}

// A caller may take smaller pictures than the readers' limit: one past it stops the extraction
// before anything is written, whether the DEF makes a project or pictures only.
TEST(DefExtraction, PicturesPastTheCallersLimitAreRefusedBeforeAnythingIsWritten)
{
    TempDir dir;
    buildOneFrameDef(dir, "a.def");

    for (const bool picturesOnly : {false, true}) {
        SCOPED_TRACE(picturesOnly ? "pictures only" : "project");
        try {
            (void)extractDef(dir / "a.def", dir / "parts", {.picturesOnly = picturesOnly, .maxPicturePixels = 255});
            ADD_FAILURE() << "a picture of 256 pixels was taken";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("16 x 16 pixels is more than the 255 pixels this extraction takes"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_FALSE(fs::exists(dir / "parts"));
        const auto result = extractDef(dir / "a.def", dir / "parts", {.picturesOnly = picturesOnly, .maxPicturePixels = 256});
        EXPECT_EQ(result.pictures, 1u);
        fs::remove_all(dir / "parts");
    }
}

// The names come from the DEF: a file already standing under the last of them (the project)
// stops the extraction before any picture is written, unless replacing was asked for.
TEST(DefExtraction, FileUnderAnOutputsNameStopsItBeforeAnythingIsWritten)
{
    TempDir dir;
    const fs::path def = dir / "creature.def";
    build(loadProject(kExamples / "creature" / "creature.h3l"), def);
    fs::create_directory(dir / "parts");
    const std::string mine = "mine, not a DefList\n";
    writeFileAtomically(dir / "parts" / "creature.h3l", mine);

    try {
        extractDef(def, dir / "parts");
        ADD_FAILURE() << "the file was replaced";
    } catch (const OutputExistsError& e) {
        EXPECT_EQ(e.file(), dir / "parts" / "creature.h3l");
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "parts"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"creature.h3l"});
    const Bytes kept = readFile(dir / "parts" / "creature.h3l");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), mine);

    const ExtractionResult result = extractDef(def, dir / "parts", {.replaceExisting = true});
    EXPECT_EQ(build(loadProject(result.project), dir / "again.def"), readFile(def));
}

// PNG pictures hold what the BMPs hold, and their project rebuilds the same DEF.
TEST(DefExtraction, PngPicturesReadBackAsTheSamePictures)
{
    TempDir dir;
    const fs::path def = dir / "creature.def";
    const Bytes bytes = build(loadProject(kExamples / "creature" / "creature.h3l"), def);

    const ExtractionResult bmp = extractDef(def, dir / "bmp");
    const ExtractionResult png = extractDef(def, dir / "png", {.format = PictureFormat::Png});
    EXPECT_EQ(png.pictures, bmp.pictures);
    const Project pngProject = loadProject(png.project);
    for (const auto& entry : pngProject.frames.entries())
        if (!entry.isSeparator()) {
            EXPECT_EQ(fs::path(entry.text).extension(), ".png");
        }
    expectSamePictures(listedPictures(png.project), listedPictures(bmp.project));
    EXPECT_EQ(build(loadProject(png.project), dir / "again.def"), bytes);
}

} // namespace
} // namespace spritel
