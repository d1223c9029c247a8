#pragma once

// A random project built, its DEF taken apart, the extracted project built again, and the two
// DEF files compared: what the round-trip test and bench/round-trip-rates both run.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace spritel::test {

struct RoundTripOutcome {
    std::uint32_t seed = 0;
    std::string label;               // the project's settings (RandomProject::label)
    std::vector<std::string> traits; // RandomProject::traits
    // What the rebuilt DEF does not keep of the original: type code, size, palette, groups and
    // their numbers, frames' formats, boxes and pixels; or the step that failed ("extraction:
    // ..."). Empty when every picture comes back where it was.
    std::vector<std::string> losses;
    // Frame names that came back changed although the extraction did not list them.
    std::vector<std::string> unlistedNames;
    bool byteForByte = false;                     // the rebuilt DEF is the original's bytes
    std::vector<std::string> rebuildDifferences;  // what the extraction said would differ

    bool keepsPictures() const { return losses.empty(); }
    // The extraction's account of the rebuild is wrong: other bytes and no reason given, or a
    // reason given for the same bytes.
    bool accountWrong() const { return byteForByte != rebuildDifferences.empty(); }
};

// Runs one round trip in a fresh temporary folder (removed afterwards): the project of `seed`
// (makeRandomProject) built with every palette warning answered "build anyway", extracted as
// BMP pictures, the extracted DefList loaded and built with record sharing where the extraction
// found it, and both DEF files compared. Failures of any step land in `losses`; nothing throws
// but a failure to make the folder or the random project's files.
RoundTripOutcome runRoundTrip(std::uint32_t seed);

// "seed 17 (frame type 0, DEF type 3, ...)".
std::string seedAndLabel(const RoundTripOutcome& outcome);

// A rebuild difference without its frame and numbers, so that alike ones count together:
// "frame 3 (walk01.bmp): X offset -3 ..." gives "X offset # ...".
std::string reasonKind(const std::string& difference);

// Round trips counted: rates, reasons and the traits of projects that did not come back.
struct RoundTripTally {
    struct TraitCounts {
        std::size_t projects = 0;
        std::size_t otherBytes = 0; // not byte for byte
        std::size_t losing = 0;     // losing pictures
    };
    std::size_t projects = 0;
    std::size_t byteForByte = 0;
    std::size_t keepingPictures = 0;
    std::size_t accountsWrong = 0;
    std::size_t unlistedNames = 0;
    std::map<std::string, std::size_t> reasons; // reason kind -> projects giving it
    std::map<std::string, TraitCounts> traits;

    void add(const RoundTripOutcome& outcome);
    double byteForByteRate() const;
    // One line: "300 projects: 287 byte for byte (95.7 %), 300 keep their pictures (100.0 %);
    // reasons: 'X offset # ...' 9, ...".
    std::string summaryLine() const;
};

} // namespace spritel::test
