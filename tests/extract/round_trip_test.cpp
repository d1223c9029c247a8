// Random projects built, taken apart and built again: every picture, group and palette comes
// back, and nearly every project comes back byte for byte; where one does not, the extraction
// says why.
#include "core/file_io.h"
#include "tests/support/random_project.h"
#include "tests/support/round_trip.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <iostream>
#include <set>

namespace fs = std::filesystem;

namespace spritel {
namespace {

using test::RoundTripOutcome;
using test::RoundTripTally;

constexpr std::uint32_t kFirstSeed = 1;
constexpr std::uint32_t kProjects = 300;

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += "\n  " + line;
    return text;
}

// One test, so that the round trips run once (ctest runs every test in a process of its own).
TEST(RoundTrip, RandomProjectsComeBack)
{
    std::vector<RoundTripOutcome> outcomes;
    RoundTripTally tally;
    for (std::uint32_t seed = kFirstSeed; seed - kFirstSeed < kProjects; ++seed) {
        outcomes.push_back(test::runRoundTrip(seed));
        tally.add(outcomes.back());
    }
    std::cout << "round trip, seeds " << kFirstSeed << " to " << kFirstSeed + kProjects - 1 << ": "
              << tally.summaryLine() << std::endl;

    for (const auto& outcome : outcomes) {
        // Same type code, size and palette, the same groups with the same numbers and frame
        // counts, and every frame in the same format with the same box and pixels.
        EXPECT_TRUE(outcome.keepsPictures()) << seedAndLabel(outcome) << ":" << joined(outcome.losses);
        // A frame name comes back changed only where the extraction listed it.
        EXPECT_TRUE(outcome.unlistedNames.empty())
            << seedAndLabel(outcome) << ": names changed without being listed:" << joined(outcome.unlistedNames);
        // Other bytes only where the extraction said why, and no reason for the same bytes.
        if (!outcome.byteForByte) {
            EXPECT_FALSE(outcome.rebuildDifferences.empty())
                << seedAndLabel(outcome) << ": other bytes, and the extraction gave no reason";
        } else {
            EXPECT_TRUE(outcome.rebuildDifferences.empty())
                << seedAndLabel(outcome) << ": the same bytes, yet the extraction said:"
                << joined(outcome.rebuildDifferences);
        }
    }
    EXPECT_GE(tally.byteForByteRate(), 95.0);

    // The projects drawn cover every kind of setting and file the generator knows: a change that
    // stopped drawing one would leave it untested without a word.
    const char* const kinds[] = {
        "frame type 0", "frame type 1", "frame type 2", "frame type 3", "own numbers", "numbers past 255",
        "first smaller", "first larger", "own sizes", "shadow", "border", "palette check", "other palettes",
        "fixed cut", "fixed extended", "fixed cut across", "fixed cut down", "fixed same", "fixed", "offsets",
        "short mask", "long mask", "share", "empty frame", "column-0 frame", "last-row frame",
        "file listed again", "twin files", "no final separator", "names short", "names of 8", "names padded",
        "names cut to one", "names with blanks", "names Polish", "names .BMP", "png frames", "subfolder"};
    for (const char* kind : kinds)
        EXPECT_TRUE(tally.traits.contains(kind)) << "no project drew '" << kind << "'";
}

// One seed gives one project: the same settings, list and files, wherever it is written.
TEST(RandomProjects, OneSeedGivesOneProject)
{
    for (const std::uint32_t seed : {kFirstSeed, kFirstSeed + 1, 4000000000u}) {
        SCOPED_TRACE(seed);
        test::TempDir a, b;
        const test::RandomProject first = test::makeRandomProject(seed, a.path());
        const test::RandomProject second = test::makeRandomProject(seed, b.path());
        EXPECT_EQ(first.label, second.label);
        EXPECT_EQ(first.traits, second.traits);
        EXPECT_EQ(first.project.settings, second.project.settings);
        EXPECT_EQ(first.project.frames.entries(), second.project.frames.entries());
        EXPECT_EQ(first.project.frames.groupNumbers(), second.project.frames.groupNumbers());
        EXPECT_EQ(first.project.options.shareIdenticalRecords, second.project.options.shareIdenticalRecords);
        std::set<std::string> files;
        for (const auto& entry : first.project.frames.entries())
            if (!entry.isSeparator())
                files.insert(entry.text);
        for (const auto& file : files)
            EXPECT_EQ(readFile(first.project.resolve(file)), readFile(second.project.resolve(file))) << file;
    }
}

} // namespace
} // namespace spritel
