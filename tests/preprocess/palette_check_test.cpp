/*
 * Tests the palette comparison run over a frame list: the byte sum itself, the tolerance of 1024
 * around the reference frame's sum, and the exact rule that compares colours. Most tests write
 * small indexed bitmaps into a temporary directory, name them in a list and look at which list
 * positions come back. The palette helpers build inputs whose sums differ by a chosen amount, so
 * both sides of the limit can be hit exactly. The sum-rule tests mostly go through one wrapper
 * that turns mismatches into text; tests needing the exact rule or the mismatch details call the
 * comparison directly.
 */
#include "preprocess/palette_check.h"

#include "core/error.h"
#include "core/file_io.h"
#include "core/output_file.h"
#include "core/png_writer.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace spritel {
namespace {

using test::greyPalette;
using test::TempDir;

Palette uniformPalette(std::uint8_t byte)
{
    Palette palette{};
    palette.fill({byte, byte, byte, byte});
    return palette;
}

// Adds `delta` to the palette's byte sum, spread over many bytes (at most 100 per byte), either
// over all bytes or over the reserved bytes only.
Palette withSumChangedBy(Palette palette, int delta, bool reservedOnly = false)
{
    // Captures `delta` by reference, so each call uses up part of what is left and later calls add
    // 0. With 1025 over all bytes, ten bytes change by 100 and the eleventh by 25. The cast back
    // to a byte would wrap, so the starting bytes need room: 128 can move 100 either way, while 0
    // can only go up.
    auto nudge = [&delta](std::uint8_t& byte) {
        const int step = std::clamp(delta, -100, 100);
        byte = static_cast<std::uint8_t>(byte + step);
        delta -= step;
    };
    for (auto& entry : palette) {
        if (!reservedOnly) {
            nudge(entry.blue);
            nudge(entry.green);
            nudge(entry.red);
        }
        // Runs in both modes. With `reservedOnly` it is the sole byte changed per entry, so a
        // delta of 1025 reaches into the eleventh entry.
        nudge(entry.reserved);
    }
    return palette;
}

Bitmap frameWith(const Palette& palette)
{
    Bitmap bitmap(3, 2, 1);
    bitmap.palette = palette;
    return bitmap;
}

// Runs the check over `entries` (file names in `dir`, or separators) and collects the reports.
struct CheckResult {
    bool reported;
    std::vector<std::string> messages;
};

// Always applies the sum rule, and `reported` merely says whether there are messages. The wording
// is built here from each mismatch's position. An `Error` from the comparison passes through to
// the caller, which the separator-first test relies on.
CheckResult check(const TempDir& dir, const std::vector<std::string>& entries)
{
    FrameList list;
    for (const auto& entry : entries)
        list.append(entry);
    CheckResult result{false, {}};
    for (const auto& mismatch : findPaletteMismatches(list, dir.path(), PaletteRule::SumTolerance))
        result.messages.push_back("Wrong palette in " + std::to_string(mismatch.position) + " Frame");
    result.reported = !result.messages.empty();
    return result;
}

TEST(paletteSum, AddsAllFourBytesOfEveryEntry)
{
    Palette reservedOnly{};
    for (auto& entry : reservedOnly)
        entry.reserved = 1;

    // The sum covers 256 entries of 4 bytes, so uniform 255 gives 1024 * 255 = 261120. The grey
    // ramp gives 3 * 32640 = 97920, and one in every reserved byte gives 256, which shows that the
    // reserved byte counts too.
    EXPECT_EQ(paletteSum(uniformPalette(0)), 0u);
    EXPECT_EQ(paletteSum(uniformPalette(255)), 1024u * 255u);
    EXPECT_EQ(paletteSum(greyPalette()), 3u * (255u * 256u / 2u));
    EXPECT_EQ(paletteSum(reservedOnly), 256u);
}

TEST(findPaletteMismatches, ReportsSumsMoreThan1024AwayFromTheFirstFrame)
{
    Palette oneEntryBrighter = uniformPalette(0);
    // Four bytes of 255 add 1020, just inside the tolerance, although the entry goes from black to
    // white.
    oneEntryBrighter[17] = {255, 255, 255, 255};
    Palette reversedGrey = greyPalette();
    // Reordering leaves the sum unchanged, so the sum rule cannot see this difference.
    std::reverse(reversedGrey.begin(), reversedGrey.end());

    struct Case {
        const char* what;
        Palette reference, frame;
        bool reported;
    };
    // The limit is inclusive: 1024 passes and 1025 is reported, in both directions. The
    // small-reference case has sums 500 and 0, where an unsigned subtraction without care for the
    // sign would wrap to a huge difference.
    const Case cases[] = {
        {"1024 above", uniformPalette(128), withSumChangedBy(uniformPalette(128), 1024), false},
        {"1025 above", uniformPalette(128), withSumChangedBy(uniformPalette(128), 1025), true},
        {"1024 below", uniformPalette(128), withSumChangedBy(uniformPalette(128), -1024), false},
        {"1025 below", uniformPalette(128), withSumChangedBy(uniformPalette(128), -1025), true},
        {"reserved bytes 1024 above", uniformPalette(0), withSumChangedBy(uniformPalette(0), 1024, true), false},
        {"reserved bytes 1025 above", uniformPalette(0), withSumChangedBy(uniformPalette(0), 1025, true), true},
        {"small reference, frame below it", withSumChangedBy(uniformPalette(0), 500), uniformPalette(0), false},
        {"one entry differs by 1020", uniformPalette(0), oneEntryBrighter, false},
        {"same entries in another order", greyPalette(), reversedGrey, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.writeBmp("a.bmp", frameWith(c.reference));
        dir.writeBmp("b.bmp", frameWith(c.frame));
        const auto result = check(dir, {"a.bmp", "b.bmp"});
        EXPECT_EQ(result.reported, c.reported);
        EXPECT_EQ(result.messages.size(), c.reported ? 1u : 0u);
    }
}

TEST(findPaletteMismatches, NamesFramesByListPositionCountingSeparators)
{
    TempDir dir;
    dir.writeBmp("a.bmp", frameWith(greyPalette()));
    dir.writeBmp("b.bmp", frameWith(greyPalette(40)));

    // Positions start at 1 and the separator takes position 2, so b.bmp is frame 3.
    const auto result = check(dir, {"a.bmp", kSeparatorText, "b.bmp"});
    EXPECT_TRUE(result.reported);
    EXPECT_EQ(result.messages, std::vector<std::string>{"Wrong palette in 3 Frame"});
}

TEST(findPaletteMismatches, ReportsEveryFarOffFrameInListOrder)
{
    TempDir dir;
    dir.writeBmp("a.bmp", frameWith(greyPalette()));
    dir.writeBmp("near.bmp", frameWith(withSumChangedBy(greyPalette(), 300)));
    dir.writeBmp("dark.bmp", frameWith(greyPalette(-40)));
    dir.writeBmp("light.bmp", frameWith(greyPalette(40)));

    // near.bmp is only 300 away and stays out. The separator at 4 moves dark.bmp to 5, and
    // light.bmp, listed twice, is reported at both 2 and 6.
    const auto result = check(dir, {"a.bmp", "light.bmp", "near.bmp", kSeparatorText, "dark.bmp", "light.bmp",
                                    kSeparatorText});
    EXPECT_TRUE(result.reported);
    EXPECT_EQ(result.messages, (std::vector<std::string>{"Wrong palette in 2 Frame", "Wrong palette in 5 Frame",
                                                         "Wrong palette in 6 Frame"}));
}

TEST(findPaletteMismatches, OneEntryListComparesNothing)
{
    TempDir dir;
    dir.writeBmp("a.bmp", frameWith(greyPalette()));
    const auto result = check(dir, {"a.bmp"});
    EXPECT_FALSE(result.reported);
    EXPECT_TRUE(result.messages.empty());
}

TEST(findPaletteMismatches, ReadsRelativeEntriesFromTheBaseAndAbsoluteOnesAsWritten)
{
    TempDir dir;
    TempDir elsewhere;
    const auto absolute = elsewhere.writeBmp("far.bmp", frameWith(greyPalette(40)));
    dir.writeBmp("a.bmp", frameWith(greyPalette()));

    // far.bmp exists only in the other directory, so the mismatch shows that the absolute entry
    // was not looked up under the base.
    const auto result = check(dir, {"a.bmp", displayPath(absolute)});
    EXPECT_EQ(result.messages, std::vector<std::string>{"Wrong palette in 2 Frame"});
}

// A palette shorter than 256 entries counts its missing entries as zero.
TEST(findPaletteMismatches, MissingEntriesOfAShortPaletteCountAsZero)
{
    TempDir dir;
    Bytes shortFile = encodeBitmap(frameWith(greyPalette()));
    constexpr std::size_t colorsUsedAt = 46, pixelOffsetAt = 10, paletteAt = 54, kept = 16;
    // Cuts the palette from 256 entries to 16: bytes 118 to 1077 go, 960 in all, and the pixel
    // data moves up to offset 118. The two header fields set below must agree with that.
    shortFile.erase(shortFile.begin() + paletteAt + 4 * kept, shortFile.begin() + paletteAt + 1024);
    auto setU32 = [&](std::size_t at, std::uint32_t value) {
        // Writes the low byte first, the order BMP headers use.
        for (std::size_t i = 0; i < 4; ++i)
            shortFile[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    setU32(colorsUsedAt, kept);
    setU32(pixelOffsetAt, paletteAt + 4 * kept);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the check reads it.
    std::ofstream(dir / "short.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(shortFile.data()), static_cast<std::streamsize>(shortFile.size()));

    Palette sameFirstEntries{};
    std::copy_n(greyPalette().begin(), kept, sameFirstEntries.begin());
    dir.writeBmp("same.bmp", frameWith(sameFirstEntries));
    dir.writeBmp("grey.bmp", frameWith(greyPalette()));

    // The short file is the reference. same.bmp spells out the missing entries as zeros and must
    // match it, while the full grey palette must not.
    const auto result = check(dir, {"short.bmp", "same.bmp", "grey.bmp"});
    EXPECT_EQ(result.messages, std::vector<std::string>{"Wrong palette in 3 Frame"});
}

TEST(findPaletteMismatches, FrameThatCannotBeReadIsAnErrorNamingIt)
{
    TempDir dir;
    dir.writeBmp("a.bmp", frameWith(greyPalette()));
    dir.writeBmp("light.bmp", frameWith(greyPalette(40)));
    std::ofstream(dir / "text.bmp") << "not a picture";

    // light.bmp already mismatches before the unreadable entry is reached, so this also shows that
    // the error wins over returning a partial result.
    for (const std::string name : {"missing.bmp", "text.bmp"}) {
        SCOPED_TRACE(name);
        FrameList list;
        // `c_str()` keeps all elements of the braced list the same type, which the loop needs to
        // deduce it.
        for (const std::string entry : {"a.bmp", "light.bmp", name.c_str()})
            list.append(entry);
        try {
            findPaletteMismatches(list, dir.path(), PaletteRule::SumTolerance);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

// Any differing colour counts for the exact rule, and a mismatch names the first differing
// entries with both colours.
TEST(findPaletteMismatches, ListsTheFirstDifferingEntries)
{
    TempDir dir;
    dir.writeBmp("a.bmp", frameWith(greyPalette()));
    Palette nearly = greyPalette();
    // Changes the sum by at most 200, so only the exact rule can notice it.
    nearly[9].red = 200;
    dir.writeBmp("nearly.bmp", frameWith(nearly));
    Palette far = greyPalette(40);
    dir.writeBmp("far.bmp", frameWith(far));
    FrameList list;
    for (const std::string entry : {"a.bmp", "nearly.bmp", kSeparatorText.c_str(), "far.bmp"})
        list.append(entry);

    EXPECT_EQ(findPaletteMismatches(list, dir.path(), PaletteRule::SumTolerance).size(), 1u) << "one colour is within tolerance";
    const auto exact = findPaletteMismatches(list, dir.path(), PaletteRule::ExactColours);
    // An assertion rather than an expectation, because the lines below index both elements.
    ASSERT_EQ(exact.size(), 2u);
    EXPECT_EQ(exact[0].position, 2u);
    EXPECT_EQ(exact[0].differenceCount, 1u);
    EXPECT_EQ(exact[0].differences, (std::vector<PaletteDifference>{{9, greyPalette()[9], nearly[9]}}));
    EXPECT_EQ(exact[1].position, 4u);
    EXPECT_EQ(exact[1].source.file, dir / "far.bmp");
    // Many entries differ here, but the listed ones stop at the cap, starting from entry 0.
    EXPECT_EQ(exact[1].differences.size(), kListedPaletteDifferences);
    EXPECT_EQ(exact[1].differences[0].index, 0u);
}

// True-colour frames have no palette to compare; the first indexed frame is the reference.
TEST(findPaletteMismatches, TrueColourFramesAreLeftOut)
{
    TempDir dir;
    writeFileAtomically(dir / "render.png", encodePng(RgbaImage(3, 2)));
    dir.writeBmp("a.bmp", frameWith(greyPalette()));
    dir.writeBmp("far.bmp", frameWith(greyPalette(40)));
    FrameList list;
    for (const std::string entry : {"render.png", "a.bmp", "far.bmp"})
        list.append(entry);
    const auto mismatches = findPaletteMismatches(list, dir.path(), PaletteRule::ExactColours);
    ASSERT_EQ(mismatches.size(), 1u);
    // The PNG is not compared yet still takes position 1, so far.bmp is 3 while a.bmp at 2 serves
    // as reference.
    EXPECT_EQ(mismatches[0].position, 3u);
}

TEST(findPaletteMismatches, FirstEntryThatIsASeparatorIsAnError)
{
    TempDir dir;
    dir.writeBmp("a.bmp", frameWith(greyPalette()));
    EXPECT_THROW(check(dir, {kSeparatorText, "a.bmp"}), Error);
}

} // namespace
} // namespace spritel
