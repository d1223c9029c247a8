/*
 * Checks buildDef from the project to the bytes on disk. A Fixture holds a temporary folder, a
 * project in it and a reporter that writes down what the build tells it; a test fills the list
 * with patterned bitmaps, builds, and then looks at the outcome, the reporter's records and
 * out.def. The file is read at fixed byte positions where the layout matters and through parseDef
 * where frames and groups do. Bad input is expected as an Error, while a stop or a declined
 * warning is expected as an outcome.
 */
#include "compile/def_build.h"
#include "decode/def_reader.h"
#include "core/error.h"
#include "core/file_io.h"
#include "core/output_file.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>

using namespace spritel;
using spritel::test::TempDir;

namespace {

// Turns the build's calls into strings that a test can compare in one go. The records are not
// cleared between builds, so a second build with the same reporter adds to them.
struct RecordingReporter : BuildReporter {
    std::vector<std::string> steps; // "phase done/count"
    std::vector<std::string> warnings;
    std::vector<std::string> started;
    std::size_t groups = 0;
    bool answer = false;
    bool otherThread = false; // a call came from a thread other than the test's
    // Taken when the reporter is constructed, so the fixture must be made on the thread that calls
    // the build.
    const std::thread::id caller = std::this_thread::get_id();
    // Once set, the flag stays set, so one call from another thread is enough to show at the end
    // of the build.
    void note() { otherThread = otherThread || std::this_thread::get_id() != caller; }
    void progress(const BuildProgress& p) override
    {
        note();
        // Indexed by the numeric value of the phase, so the names must stand in the order of the
        // enum.
        static const char* const kPhases[] = {"checked", "reading", "prepared", "encoding", "encoded", "finished"};
        steps.push_back(std::string(kPhases[static_cast<int>(p.phase)]) + " " + std::to_string(p.entriesDone) + "/"
                           + std::to_string(p.entryCount));
    }
    void frameStarted(std::size_t number, std::size_t count, const std::string& entry) override
    {
        note();
        started.push_back(std::to_string(number) + "/" + std::to_string(count) + " " + entry);
    }
    void groupCount(std::size_t count) override { groups = count; }
    void paletteWarning(const PaletteMismatch& m) override { warnings.push_back("Wrong palette in " + std::to_string(m.position) + " Frame"); }
    bool continueAfterPaletteWarnings() override { return answer; }
    std::size_t stopAfterAsks = SIZE_MAX; // stop at this ask of stopRequested()
    std::size_t stopAsks = 0;
    // Counts the ask first, then compares: with stopAfterAsks at 3 the first three asks are
    // answered false and the fourth true, and with 0 the very first ask stops the build.
    bool stopRequested() override { return ++stopAsks > stopAfterAsks; }
};

// The same size and seed give the same pixels on every system: the standard fixes the output of
// mt19937, and plain remainders are used in place of the library's distributions, whose results
// may differ.
Bitmap patterned(std::int32_t w, std::int32_t h, unsigned seed)
{
    std::mt19937 rng(seed);
    Bitmap b(w, h);
    b.palette = test::greyPalette();
    // A transparent margin around an opaque middle with runs, specials and literals.
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            // For 20 x 20 this leaves columns 4 to 14 and rows 3 to 15; all other pixels keep the
            // value the bitmap started with.
            const bool inside = x >= w / 5 && x < w - w / 4 && y >= h / 6 && y < h - h / 5;
            if (!inside)
                continue;
            const auto r = rng() % 10;
            // About three in ten pixels are 0, three in ten lie in 1 to 7 and four in ten in 8 to
            // 255.
            b.at(x, y) = static_cast<std::uint8_t>(r < 3 ? 0 : r < 6 ? 1 + rng() % 7 : 8 + rng() % 248);
        }
    return b;
}

// The order of the members matters: project is made from dir, and list and settings are references
// into project, so a change through them is a change to what build() compiles.
struct Fixture {
    TempDir dir;
    Project project = inDir(dir);
    FrameList& list = project.frames;
    BuildSettings& settings = project.settings;
    RecordingReporter reporter;

    // The DEF path is relative and is taken from the project folder, which is why output() finds
    // the file in dir.
    static Project inDir(const TempDir& dir)
    {
        Project p;
        p.folder = dir.path();
        p.settings.defPath = "out.def";
        return p;
    }

    // Gives the name back so that a test can list the same file a second time.
    std::string add(const std::string& name, const Bitmap& b)
    {
        dir.writeBmp(name, b);
        list.append(name);
        return name;
    }
    void separator() { list.appendSeparator(); }
    BuildResult build() { return buildDef(project, reporter); }
    Bytes output() const { return readFile(dir / "out.def"); }
};

} // namespace

TEST(DefBuild, SingleFrameGetsItsSeparatorAndStartsAt817)
{
    Fixture f;
    f.settings.frameType = 3; // raw
    f.settings.defType = 4;
    f.add("tile.bmp", patterned(32, 32, 1));
    const auto result = f.build();
    ASSERT_EQ(result.outcome, BuildOutcome::Built);
    EXPECT_EQ(f.list.size(), 1u); // the project stays as it was; the result says what it lacks
    EXPECT_TRUE(result.addsFinalSeparator);
    EXPECT_EQ(result.groupCount, 1u);
    EXPECT_EQ(f.reporter.groups, 1u);

    const Bytes def = f.output();
    // 817 is 784 bytes up to the end of the palette, 16 for the group's head, 13 for the one name
    // and 4 for the one start. The palette ends at 784 because it begins at 16 and has 256 entries
    // of 3 bytes. The raw record adds a 32 byte header and 32 x 32 = 1024 pixels.
    ASSERT_EQ(def.size(), 817u + 32 + 1024);
    // The type code falls as the chosen item rises: 0x49 - 4 = 0x45.
    EXPECT_EQ(readU32(def, 0), 0x45u);
    EXPECT_EQ(readI32(def, 4), 32);
    EXPECT_EQ(readI32(def, 8), 32);
    EXPECT_EQ(readU32(def, 12), 1u);
    EXPECT_EQ(def[16], 0); // palette entry 0 (red, green, blue)
    EXPECT_EQ(def[16 + 3 * 200], 200);
    EXPECT_EQ(readU32(def, 784 + 4), 1u);      // frame count
    EXPECT_EQ(readU32(def, 784 + 8), 0u);      // reserved
    EXPECT_EQ(readU32(def, 784 + 12), 0u);
    EXPECT_EQ(def[784 + 16 + 12], 0);          // the name entry's 13th byte
    // The start of the frame comes after the group's head and its single 13 byte name.
    EXPECT_EQ(readU32(def, 784 + 16 + 13), 817u);
    EXPECT_EQ(readU32(def, 817 + 4), 0u);      // raw format
}

TEST(DefBuild, EveryGroupListsTheStartsOfItsOwnFrames)
{
    Fixture f;
    f.add("a.bmp", patterned(40, 30, 1));
    f.separator();
    f.add("b.bmp", patterned(40, 30, 2));
    f.add("c.bmp", patterned(40, 30, 3));
    f.separator();
    ASSERT_EQ(f.build().outcome, BuildOutcome::Built);
    const Bytes def = f.output();
    const auto info = parseDef(def);
    ASSERT_EQ(info.groups.size(), 2u);
    ASSERT_EQ(info.frames.size(), 3u);
    // Compressed records vary in length with their pixels, so the expected starts are built from
    // the sizes read back and not from constants.
    const auto size1 = info.frames[0].frame.recordSize;
    const auto size2 = info.frames[1].frame.recordSize;
    // Two groups and three frames put the first record at 784 + 2 * 16 + 3 * (13 + 4) = 867. Each
    // later record follows the one before without a gap, and the last one ends the file.
    EXPECT_EQ(info.groups[0].offsets, (std::vector<std::uint32_t>{867}));
    EXPECT_EQ(info.groups[1].offsets,
              (std::vector<std::uint32_t>{static_cast<std::uint32_t>(867 + size1),
                                          static_cast<std::uint32_t>(867 + size1 + size2)}));
    EXPECT_EQ(info.groups[0].number, 0u);
    EXPECT_EQ(info.groups[1].number, 1u);
    EXPECT_EQ(def.size(), 867 + size1 + size2 + info.frames[2].frame.recordSize);
}

TEST(DefBuild, ReportsEachPhaseAndEachEntryCountingTheFinalSeparator)
{
    // The list has three entries without the last separator and four with it, yet both builds must
    // report 4 as the count.
    for (const bool endsWithSeparator : {false, true}) {
        Fixture f;
        f.add("a.bmp", patterned(20, 20, 1));
        f.separator();
        f.add("b.bmp", patterned(20, 20, 2));
        if (endsWithSeparator)
            f.separator();
        const BuildResult result = f.build();
        ASSERT_EQ(result.outcome, BuildOutcome::Built);
        EXPECT_EQ(result.addsFinalSeparator, !endsWithSeparator);
        // Separators move the encoding count on as frames do, so two frames give four encoding
        // steps.
        EXPECT_EQ(f.reporter.steps,
                  (std::vector<std::string>{"checked 0/4", "reading 0/4", "prepared 0/4", "encoding 1/4", "encoding 2/4",
                                            "encoding 3/4", "encoding 4/4", "encoded 4/4", "finished 4/4"}));
    }
}

TEST(DefBuild, CanvasSizeGoesIntoTheHeaderButNotIntoTheFullSizeOfRowSegmentFrames)
{
    Fixture f;
    f.settings.fixedSize = true;
    f.settings.width = "450";
    f.settings.height = "400";
    // The bitmap is two columns wider than the canvas, but its opaque part lies in columns 90 to
    // 338 and so fits.
    f.add("big.bmp", patterned(452, 400, 4));
    ASSERT_EQ(f.build().outcome, BuildOutcome::Built);
    const Bytes def = f.output();
    EXPECT_EQ(readI32(def, 4), 450);
    EXPECT_EQ(readI32(def, 8), 400);
    const auto info = parseDef(def);
    EXPECT_EQ(info.frames[0].frame.header.fullWidth, 452u);
    EXPECT_EQ(info.frames[0].frame.header.fullHeight, 400u);
}

TEST(DefBuild, TypeCodeAndEncoderFollowTheChosenItems)
{
    // Frame types 1 and 3 both write format 0. The bitmap is 32 x 32 in all cases because raw
    // frames must have that size.
    const struct {
        int frameType;
        int defType;
        std::uint32_t format;
    } cases[] = {{0, 2, 1}, {1, 4, 0}, {2, 6, 3}, {3, 9, 0}};
    for (const auto& c : cases) {
        Fixture f;
        f.settings.frameType = c.frameType;
        f.settings.defType = c.defType;
        f.add("t.bmp", patterned(32, 32, 5));
        ASSERT_EQ(f.build().outcome, BuildOutcome::Built);
        const Bytes def = f.output();
        EXPECT_EQ(readU32(def, 0), 0x49u - static_cast<std::uint32_t>(c.defType));
        // With one frame in one group the record begins at 817, and its format is the second
        // 32-bit value.
        EXPECT_EQ(readU32(def, 817 + 4), c.format) << c.frameType;
    }
}

TEST(DefBuild, AFinalSeparatorAddedByTheFrontEndChangesNoByte)
{
    Fixture f;
    f.add("a.bmp", patterned(20, 20, 1));
    ASSERT_TRUE(f.build().addsFinalSeparator);
    // The second build writes to the same path, so the first result must be read before it.
    const Bytes first = f.output();
    f.separator();
    EXPECT_FALSE(f.build().addsFinalSeparator);
    EXPECT_EQ(f.output(), first);
}

TEST(DefBuild, StopsWithoutWritingOnEmptyListNoTypeOrDeclinedPaletteWarnings)
{
    {
        Fixture f;
        EXPECT_EQ(f.build().outcome, BuildOutcome::EmptyList);
        // An empty folder shows that neither a DEF file nor a temporary file was made.
        EXPECT_TRUE(f.dir.fileNames().empty());
    }
    // -1 stands for no choice. Either missing choice must end the build before the first progress
    // report.
    for (int which : {0, 1}) {
        Fixture f;
        f.add("a.bmp", patterned(20, 20, 1));
        (which == 0 ? f.settings.frameType : f.settings.defType) = -1;
        EXPECT_EQ(f.build().outcome, BuildOutcome::NoTypeChosen);
        EXPECT_EQ(f.list.size(), 1u);
        EXPECT_TRUE(f.reporter.steps.empty());
    }
    // The second bitmap has another palette, so one warning names position 2. The reporter's
    // answer then decides between a written file and a cancelled build that leaves none.
    for (bool answer : {false, true}) {
        Fixture f;
        f.settings.paletteCheck = true;
        f.reporter.answer = answer;
        f.add("a.bmp", patterned(20, 20, 1));
        Bitmap other = patterned(20, 20, 2);
        other.palette = test::greyPalette(40);
        f.add("b.bmp", other);
        EXPECT_EQ(f.build().outcome, answer ? BuildOutcome::Built : BuildOutcome::Cancelled);
        EXPECT_EQ(f.reporter.warnings, std::vector<std::string>{"Wrong palette in 2 Frame"});
        EXPECT_EQ(std::filesystem::exists(f.dir / "out.def"), answer);
    }
}

// Each case changes a project that would build, so the error must come from that change. The
// message is searched for a part that names the culprit.
TEST(DefBuild, ErrorsNameTheProblemAndLeaveTheOldFileAlone)
{
    const struct {
        const char* label;
        std::function<void(Fixture&)> setup;
        const char* message;
    } cases[] = {
        {"first entry is a separator", [](Fixture& f) { f.list.setEntries({kSeparatorText, "a.bmp"}); }, "starts with a separator"},
        {"empty group", [](Fixture& f) { f.list.setEntries({"a.bmp", kSeparatorText, kSeparatorText}); }, "entries 2 and 3"},
        {"separators only", [](Fixture& f) { f.list.setEntries({kSeparatorText}); }, "no frame"},
        {"canvas width", [](Fixture& f) { f.settings.fixedSize = true; f.settings.width = "abc"; }, "canvas width 'abc'"},
        {"canvas height zero", [](Fixture& f) { f.settings.fixedSize = true; f.settings.width = "5"; f.settings.height = "0"; }, "canvas height '0'"},
        {"canvas too large", [](Fixture& f) { f.settings.fixedSize = true; f.settings.width = f.settings.height = "2000000000"; },
         "canvas size 2000000000 x 2000000000: a side of more than 16777216 pixels cannot be held"},
        {"X offset", [](Fixture& f) { f.settings.offsetXOn = true; f.settings.offsetX = "Auto"; }, "X offset 'Auto'"},
        {"Y offset", [](Fixture& f) { f.settings.frameType = 2; f.settings.offsetYOn = true; f.settings.offsetY = "1.5"; }, "Y offset '1.5'"},
        {"frame type", [](Fixture& f) { f.settings.frameType = 4; }, "frame type 4"},
        {"creature type", [](Fixture& f) { f.settings.creatureType = 15; }, "creature type 15"},
        {"missing bitmap", [](Fixture& f) { f.list.setEntries({"a.bmp", "gone.bmp"}); }, "gone.bmp"},
        {"output over a frame", [](Fixture& f) { f.list.setEntries({"a.bmp"}); f.settings.defPath = "./a.bmp"; }, "bitmap of entry 1 (a.bmp)"},
        {"raw size", [](Fixture& f) { f.settings.frameType = 3; }, "frame 1 (a.bmp)"},
        {"own numbers", [](Fixture& f) {
             // Makes 23 groups of one frame each from the same bitmap; the error must name the
             // last of them.
             f.settings.creatureType = 14;
             std::vector<std::string> entries;
             for (int g = 0; g < 23; ++g) { entries.push_back("a.bmp"); entries.push_back(kSeparatorText); }
             f.list.setEntries(entries);
         }, "group 23"},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.add("a.bmp", patterned(20, 20, 1));
        const Bytes old{'o', 'l', 'd'};
        writeFileAtomically(f.dir / "out.def", old);
        c.setup(f);
        // Listed after out.def is there, so an equal list afterwards means that nothing was added
        // or removed.
        const auto before = f.dir.fileNames();
        try {
            f.build();
            // Reached only when build() did not throw; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << c.label << ": built";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.label << ": " << e.what();
        }
        EXPECT_EQ(f.output(), old) << c.label;
        EXPECT_EQ(f.dir.fileNames(), before) << c.label;
    }
}

// A stop asked at any point, up to the last ask before the commit, leaves the old DEF file and
// no temporary file, whatever the thread count.
TEST(DefBuild, StoppedBuildWritesNothing)
{
    for (unsigned threads : {1u, 3u})
        for (std::size_t stopAt : {0u, 1u, 3u, 6u}) {
            Fixture f;
            f.project.options.threads = threads;
            for (unsigned i = 0; i < 5; ++i)
                f.add("f" + std::to_string(i) + ".bmp", patterned(30, 20, i));
            const Bytes old{'o', 'l', 'd'};
            writeFileAtomically(f.dir / "out.def", old);
            const auto before = f.dir.fileNames();
            f.reporter.stopAfterAsks = stopAt;
            EXPECT_EQ(f.build().outcome, BuildOutcome::Stopped) << threads << " threads, stop at " << stopAt;
            EXPECT_EQ(f.output(), old);
            EXPECT_EQ(f.dir.fileNames(), before);
            // One ask comes before the first frame, so a stop after 3 answered asks has seen 2
            // frames start and a stop after 6 all 5. Zero is handled apart because stopAt is
            // unsigned: 0 - 1 would wrap and the minimum would wrongly be 5.
            EXPECT_EQ(f.reporter.started.size(), std::min<std::size_t>(stopAt == 0 ? 0 : stopAt - 1, 5));
        }
    Fixture f; // the ask after the last frame is the last chance
    f.add("a.bmp", patterned(20, 20, 1));
    EXPECT_EQ(f.build().outcome, BuildOutcome::Built);
    // One frame makes three asks: one before it, one for it and one after it.
    EXPECT_EQ(f.reporter.stopAsks, 3u);
}

TEST(DefBuild, UnwritableOutputLeavesNoTemporaryFile)
{
    Fixture f;
    f.add("a.bmp", patterned(20, 20, 1));
    // The folder is missing and must not be created; the bitmap stays the only entry in the
    // project folder.
    f.settings.defPath = "no-such-folder/out.def";
    EXPECT_THROW(f.build(), Error);
    EXPECT_EQ(f.dir.fileNames(), std::vector<std::string>{"a.bmp"});
}

TEST(DefBuild, FramesOfEveryFormatDecodeBackToTheirPixels)
{
    for (int frameType : {0, 2, 3}) {
        Fixture f;
        f.settings.frameType = frameType;
        std::vector<Bitmap> sources;
        for (unsigned i = 0; i < 5; ++i) {
            // Widths run 50, 57, 64, 71, 78, so a mix-up of two frames shows; raw frames have to
            // keep to 32 x 32.
            sources.push_back(frameType == 3 ? patterned(32, 32, i) : patterned(50 + 7 * static_cast<int>(i), 41, i));
            f.add("f" + std::to_string(i) + ".bmp", sources.back());
            // Puts two frames in the first group and three in the second.
            if (i == 1 || i == 4)
                f.separator();
        }
        ASSERT_EQ(f.build().outcome, BuildOutcome::Built);
        const auto info = parseDef(f.output());
        ASSERT_EQ(info.groups.size(), 2u);
        ASSERT_EQ(info.frames.size(), sources.size());
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const auto& frame = info.frames[i].frame;
            const auto& box = frame.box;
            // The box is the stored part of the frame. Its pixel (0, 0) lies at (leftMargin,
            // topMargin) of the source, so the margins are added before comparing.
            for (std::int32_t y = 0; y < box.height; ++y)
                for (std::int32_t x = 0; x < box.width; ++x)
                    ASSERT_EQ(box.at(x, y), sources[i].pixelOr0(x + frame.header.leftMargin, y + frame.header.topMargin))
                        << "type " << frameType << " frame " << i << " at " << x << "," << y;
        }
    }
}

// A fixed canvas far larger than the frame costs what the frame and its record cost. A 2 x 2
// frame opaque only in its top-left pixel, on a 60000 x 60000 canvas: format 1 stores the rows
// down to the one below that pixel across the canvas width (nothing opaque right of column 0),
// format 3 the same rows in full canvas-width blocks.
TEST(DefBuild, SmallFrameOnAHugeCanvas)
{
    // Both headers expect a stored box of 60000 x 2 with no margins. They differ in the full size:
    // frame type 0 keeps the bitmap's own 2 x 2, frame type 2 takes the canvas.
    const struct {
        int frameType;
        FrameHeader header;
    } cases[] = {
        {0, {959, 1, 2, 2, 60000, 2, 0, 0}},
        {2, {11254, 3, 60000, 60000, 60000, 2, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("frame type " + std::to_string(c.frameType));
        Fixture f;
        f.settings.frameType = c.frameType;
        f.settings.fixedSize = true;
        f.settings.width = f.settings.height = "60000";
        f.add("dot.bmp", test::bitmapFromRows({{9, 0}, {0, 0}}));
        ASSERT_EQ(f.build().outcome, BuildOutcome::Built);

        const auto info = parseDef(f.output());
        EXPECT_EQ(info.width, 60000);
        EXPECT_EQ(info.height, 60000);
        ASSERT_EQ(info.frames.size(), 1u);
        const DecodedFrame& frame = info.frames[0].frame;
        EXPECT_EQ(frame.header, c.header);
        EXPECT_EQ(frame.box.at(0, 0), 9);
        // The box has 2 * 60000 = 120000 pixels; one is 9, so 119999 must be 0.
        EXPECT_EQ(std::count(frame.box.pixels.begin(), frame.box.pixels.end(), 0), 2 * 60000 - 1);
    }
}

// Raw frames are not placed on the canvas; its size only goes into the DEF header, as given.
TEST(DefBuild, RawFramesTakeAnyPositiveCanvasSizeIntoTheHeader)
{
    Fixture f;
    f.settings.frameType = 3;
    f.settings.fixedSize = true;
    // Fits a signed 32-bit field, whose limit is 2147483647. The table of errors above expects the
    // same size to be refused when the frame type is left at its default.
    f.settings.width = f.settings.height = "2000000000";
    f.add("tile.bmp", patterned(32, 32, 1));
    ASSERT_EQ(f.build().outcome, BuildOutcome::Built);
    const Bytes def = f.output();
    EXPECT_EQ(readI32(def, 4), 2000000000);
    EXPECT_EQ(readI32(def, 8), 2000000000);
}

// Frames are encoded on several threads but committed in list order: the DEF file, the shared
// records and the reporter's calls (all from the caller's thread) are the same for any count.
TEST(DefBuild, SameDefAndReportsForAnyThreadCount)
{
    for (int frameType : {0, 2}) {
        for (bool share : {false, true}) {
            // Empty at the start of each pair of frame type and sharing. The one-thread build
            // fills it, so 1 must stay first in the list of thread counts.
            std::optional<Bytes> single;
            std::vector<std::string> singleStarted;
            std::vector<std::string> singleProgress;
            for (unsigned threads : {1u, 2u, 8u}) {
                SCOPED_TRACE("frame type " + std::to_string(frameType) + (share ? ", shared" : "") + ", "
                             + std::to_string(threads) + " threads");
                Fixture f;
                f.settings.frameType = frameType;
                f.settings.shadow = true;
                f.settings.border = true;
                f.project.options.shareIdenticalRecords = share;
                f.project.options.threads = threads;
                // Seeded afresh for every thread count, so each build gets the same project and
                // any difference comes from the threads.
                std::mt19937 rng(7);
                std::vector<std::string> files;
                for (int i = 0; i < 40; ++i) {
                    // The check for an empty list also keeps the remainder below from dividing by
                    // zero.
                    if (rng() % 4 == 0 && !files.empty()) // a file named again: its record can be shared
                        f.list.append(files[rng() % files.size()]);
                    else
                        files.push_back(f.add("f" + std::to_string(i) + ".bmp",
                                              patterned(20 + static_cast<std::int32_t>(rng() % 60),
                                                        10 + static_cast<std::int32_t>(rng() % 50), rng() % 5)));
                    // The last entry is the frame just added, so the mark has to be set before a
                    // separator may follow it.
                    f.list.setChecked(f.list.size() - 1, rng() % 3 == 0);
                    // A separator comes only straight after a frame, so the list never starts with
                    // one and has no empty group, both of which the build refuses.
                    if (rng() % 6 == 0)
                        f.separator();
                }
                ASSERT_EQ(f.build().outcome, BuildOutcome::Built);
                EXPECT_FALSE(f.reporter.otherThread);
                const Bytes def = f.output();
                if (!single) {
                    single = def;
                    singleStarted = f.reporter.started;
                    singleProgress = f.reporter.steps;
                    // With sharing, repeated frames point to one record and fewer frames are read
                    // back than were started; without it the number must not be smaller.
                    EXPECT_EQ(parseDef(def).frames.size() < f.reporter.started.size(), share);
                    // compileDef gets the same reporter, so it runs after the records have been
                    // copied and counted.
                    EXPECT_EQ(compileDef(f.project, f.reporter), def);
                    continue;
                }
                EXPECT_EQ(def, *single);
                EXPECT_EQ(f.reporter.started, singleStarted);
                EXPECT_EQ(f.reporter.steps, singleProgress);
            }
        }
    }
}

// Of two frames that fail, the one first in the list is reported, however the threads ran;
// the old DEF file stays and no temporary file is left.
TEST(DefBuild, FirstFailingFrameInListOrderIsReported)
{
    for (unsigned threads : {1u, 2u, 8u}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        Fixture f;
        f.settings.frameType = 3; // raw: 32 x 32 frames only
        f.project.options.threads = threads;
        // Only writes the files; the list is set below, so that broken.bmp can stand between f10
        // and f11. f9 is one column too wide and broken.bmp one row too short.
        for (int i = 0; i < 12; ++i)
            f.dir.writeBmp("f" + std::to_string(i) + ".bmp", patterned(i == 9 ? 33 : 32, 32, 1));
        f.dir.writeBmp("broken.bmp", patterned(32, 31, 1));
        f.list.setEntries({"f0.bmp", "f1.bmp", "f2.bmp", "f3.bmp", "f4.bmp", "f5.bmp", "f6.bmp", "f7.bmp", "f8.bmp",
                           "f9.bmp", "f10.bmp", "broken.bmp", "f11.bmp"});
        const Bytes old{'o', 'l', 'd'};
        writeFileAtomically(f.dir / "out.def", old);
        const auto before = f.dir.fileNames();
        try {
            f.build();
            ADD_FAILURE() << "built";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "frame 10 (f9.bmp): raw frames must be 32 x 32, not 33 x 32");
        }
        // back() on an empty vector is undefined, so the test ends here if no frame was started.
        ASSERT_FALSE(f.reporter.started.empty());
        // f9.bmp is the tenth of 13 entries. No later frame may be announced, even when other
        // threads have reached broken.bmp, the twelfth, by then.
        EXPECT_EQ(f.reporter.started.back(), "10/13 f9.bmp");
        EXPECT_FALSE(f.reporter.otherThread);
        EXPECT_EQ(f.output(), old);
        EXPECT_EQ(f.dir.fileNames(), before);
    }
}
