/*
 * Takes one seeded project through build, extraction, rebuild and comparison, and tallies the
 * outcomes of many such runs. runRoundTrip fills a RoundTripOutcome as it goes; each step reads
 * what the step before it produced, so their order is fixed. RoundTripTally::add folds an outcome
 * into counters, and the rate and the summary line are worked out from those counters on each
 * call.
 */
#include "tests/support/round_trip.h"

#include "compile/def_build.h"
#include "core/error.h"
#include "core/file_io.h"
#include "deflist/deflist.h"
#include "extract/def_extraction.h"
#include "tests/support/random_project.h"
#include "tests/support/round_trip_comparison.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <regex>

namespace spritel::test {

namespace {

struct AnswerYes : BuildReporter {
    bool continueAfterPaletteWarnings() override { return true; }
};

// Builds `project` into `def`; a build that stops short throws.
void build(Project project, const std::filesystem::path& def)
{
    // `project` is this function's own copy, so pointing it at another DEF leaves the caller's
    // project as it was.
    project.settings.defPath = def.string();
    AnswerYes reporter;
    const BuildResult result = buildDef(project, reporter);
    if (result.outcome != BuildOutcome::Built)
        throw Error("the build ended without a DEF (outcome " + std::to_string(static_cast<int>(result.outcome)) + ")");
}

} // namespace

RoundTripOutcome runRoundTrip(std::uint32_t seed)
{
    // Declared first so that the folder outlives everything below that refers to files in it.
    TempDir dir;
    const RandomProject random = makeRandomProject(seed, dir / "project");
    RoundTripOutcome outcome;
    outcome.seed = seed;
    outcome.label = random.label;
    outcome.traits = random.traits;
    const std::filesystem::path original = dir / "original.def";
    const std::filesystem::path rebuilt = dir / "rebuilt.def";

    // Each step's failure ends the round trip with what it said.
    const char* step = "the random project's build";
    try {
        build(random.project, original);
        // Set before the call it names, so the catch block can prefix the message with the step
        // that threw.
        step = "extraction";
        const ExtractionResult result = extractDef(original, dir / "extracted");
        // Stored before the early return and the rebuild, so the extraction's account survives a
        // failure in either.
        outcome.rebuildDifferences = result.rebuildDifferences;
        if (result.picturesOnly) {
            outcome.losses.push_back("extraction: pictures only: " + result.picturesOnlyReason);
            return outcome;
        }
        step = "rebuild";
        Project project = projectFromDefList(readDefList(result.project));
        // The DefList alone does not carry this finding into the build, so it is copied from the
        // extraction's result.
        project.options.shareIdenticalRecords = result.sharesRecords;
        build(std::move(project), rebuilt);
        step = "comparison";
        // Settled before compareRebuild, so a throw while the DEFs are being read back does not
        // lose the answer.
        outcome.byteForByte = readFile(original) == readFile(rebuilt);
        compareRebuild(original, rebuilt, result.changedNames, outcome);
    } catch (const std::exception& e) {
        outcome.losses.push_back(std::string(step) + ": " + e.what());
    }
    return outcome;
}

std::string seedAndLabel(const RoundTripOutcome& outcome)
{
    return "seed " + std::to_string(outcome.seed) + " (" + outcome.label + ")";
}

std::string reasonKind(const std::string& difference)
{
    static const std::regex frame(R"(^frame [0-9]+ \([^)]*\): )");
    static const std::regex number(R"(-?[0-9]+)");
    // The frame prefix goes first: with its digits already turned into "#" the pattern would no
    // longer match it. The minus sign belongs to the number, so offsets -3 and 3 both become "#"
    // and count as one kind.
    return std::regex_replace(std::regex_replace(difference, frame, ""), number, "#");
}

void RoundTripTally::add(const RoundTripOutcome& outcome)
{
    ++projects;
    // A bool adds 0 or 1, so each of these counters grows by at most one per project.
    byteForByte += outcome.byteForByte;
    keepingPictures += outcome.keepsPictures();
    accountsWrong += outcome.accountWrong();
    unlistedNames += !outcome.unlistedNames.empty();
    std::vector<std::string> kinds;
    for (const auto& difference : outcome.rebuildDifferences)
        kinds.push_back(reasonKind(difference));
    // std::unique drops only neighbouring duplicates, hence the sort. A project with nine
    // differing X offsets then adds one to that reason, not nine.
    std::sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    for (const auto& kind : kinds)
        ++reasons[kind];
    for (const auto& trait : outcome.traits) {
        TraitCounts& counts = traits[trait];
        ++counts.projects;
        counts.otherBytes += !outcome.byteForByte;
        counts.losing += !outcome.keepsPictures();
    }
}

double RoundTripTally::byteForByteRate() const
{
    // An empty tally gives 0 instead of dividing by zero.
    return projects == 0 ? 0.0 : 100.0 * static_cast<double>(byteForByte) / static_cast<double>(projects);
}

std::string RoundTripTally::summaryLine() const
{
    const auto percent = [this](std::size_t count) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f %%", projects == 0 ? 0.0 : 100.0 * static_cast<double>(count) / static_cast<double>(projects));
        return std::string(text);
    };
    std::string line = std::to_string(projects) + " projects: " + std::to_string(byteForByte) + " byte for byte ("
                       + percent(byteForByte) + "), " + std::to_string(keepingPictures) + " keep their pictures ("
                       + percent(keepingPictures) + "); reasons:";
    if (reasons.empty())
        line += " none";
    for (const auto& [kind, count] : reasons)
        line += " '" + kind + "' " + std::to_string(count) + ";";
    // The loop ends each reason with a semicolon; the last one is dropped here, while " none" has
    // none to drop.
    if (line.back() == ';')
        line.pop_back();
    return line;
}

} // namespace spritel::test
