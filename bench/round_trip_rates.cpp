// Round trips of random projects from fresh seeds (bench/round-trip-rates runs it): how many come
// back byte for byte, how many keep every picture, the reasons the extraction gives, and the seed
// and settings of every project that loses a picture. Exits 1 when one does, 2 on bad arguments.
#include "tests/support/round_trip.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using spritel::test::RoundTripOutcome;
using spritel::test::RoundTripTally;

const char* const kUsage = "usage: spritel_round_trip_rates [--seed S] [--projects N]\n"
                           "  --seed S      the first project's seed (default: a fresh one from the clock)\n"
                           "  --projects N  how many projects, seeds S, S+1, ... (default 300)\n";

// Takes decimal digits alone: std::stoul by itself would also accept leading spaces and signs, and
// would wrap "-1" to a huge value. Ten characters are enough for 4294967295, the largest max a
// caller passes; leading zeros count too, so "00000000001" is refused. Gives nullopt for anything
// refused.
std::optional<unsigned long> number(const std::string& text, unsigned long max)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 10)
        return std::nullopt;
    const unsigned long value = std::stoul(text);
    return value <= max ? std::optional(value) : std::nullopt;
}

// An empty total gives 0.0 rather than a division by zero. The number is padded to five characters
// so that columns line up: 1 of 8 gives " 12.5 %", 8 of 8 gives "100.0 %".
std::string percent(std::size_t count, std::size_t all)
{
    char text[32];
    std::snprintf(text, sizeof text, "%5.1f %%", all == 0 ? 0.0 : 100.0 * static_cast<double>(count) / static_cast<double>(all));
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    // The cast keeps the low 32 bits of the microsecond count, so the seed stays in the range that
    // --seed accepts and any run can be repeated.
    std::uint32_t seed = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    std::uint32_t projects = 300;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        // An option that stands last without its value fails both tests below and ends in the
        // usage branch with status 2.
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--seed" && hasValue) {
            const auto value = number(args[++i], 0xFFFFFFFFul);
            // The index has already moved on to the value, so args[i] in the message is the
            // refused text, not the option.
            if (!value) {
                std::cerr << "--seed: '" << args[i] << "' is not a whole number of 0 to 4294967295\n" << kUsage;
                return 2;
            }
            seed = static_cast<std::uint32_t>(*value);
        } else if (args[i] == "--projects" && hasValue) {
            const auto value = number(args[++i], 1000000);
            // number() checks only the upper bound, so zero is turned away here.
            if (!value || *value == 0) {
                std::cerr << "--projects: '" << args[i] << "' is not a whole number of 1 to 1000000\n" << kUsage;
                return 2;
            }
            projects = static_cast<std::uint32_t>(*value);
        } else {
            std::cerr << kUsage;
            // Arguments are read in order, so a bad value before --help still ends with 2.
            return args[i] == "--help" || args[i] == "-h" ? 0 : 2;
        }
    }

    // std::endl flushes, so the seed is on screen before the long loop and is known even if a
    // project crashes the run.
    std::cout << "seed " << seed << ", " << projects << " projects (again: --seed " << seed << " --projects "
              << projects << ")" << std::endl;
    RoundTripTally tally;
    std::vector<RoundTripOutcome> losing;
    std::vector<RoundTripOutcome> wrongAccounts;
    const auto start = std::chrono::steady_clock::now();
    for (std::uint32_t i = 0; i < projects; ++i) {
        RoundTripOutcome outcome = spritel::test::runRoundTrip(seed + i); // seeds wrap past 2^32 - 1
        // Counted first, because the outcome may be moved from below. Each outcome goes into one
        // list at most: a project that loses pictures is not repeated among the wrong accounts.
        tally.add(outcome);
        if (!outcome.keepsPictures())
            losing.push_back(outcome);
        else if (outcome.accountWrong() || !outcome.unlistedNames.empty())
            wrongAccounts.push_back(std::move(outcome));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const std::size_t n = tally.projects;
    std::cout << "\nbyte for byte:        " << percent(tally.byteForByte, n) << "  (" << tally.byteForByte << " of " << n << ")\n"
              << "pixel for pixel:      " << percent(tally.keepingPictures, n) << "  (" << tally.keepingPictures << " of " << n
              << ": every group, box and pixel kept)\n"
              << "account wrong:        " << percent(tally.accountsWrong, n) << "  (" << tally.accountsWrong
              << ": other bytes and no reason given, or a reason for the same bytes)\n"
              << "names not listed:     " << percent(tally.unlistedNames, n) << "  (" << tally.unlistedNames
              << ": frame names changed that the extraction did not list)\n";
    // printf and std::cout are mixed here; they come out in order because the standard streams are
    // synchronized by default.
    std::printf("time:                 %.1f s, %.1f ms a project\n", seconds, n == 0 ? 0.0 : 1000.0 * seconds / static_cast<double>(n));

    std::cout << "\nreasons the extraction gave (projects giving each):\n";
    if (tally.reasons.empty())
        std::cout << "  (none)\n";
    for (const auto& [kind, count] : tally.reasons)
        std::printf("  %5zu  %s\n", count, kind.c_str());

    std::cout << "\nby what the projects drew: projects, not byte for byte, losing pictures\n";
    // Both percentages are shares of the projects with that trait, not of the whole run.
    for (const auto& [trait, counts] : tally.traits)
        std::printf("  %-20s %5zu %5zu %s %5zu %s\n", trait.c_str(), counts.projects, counts.otherBytes,
                    percent(counts.otherBytes, counts.projects).c_str(), counts.losing,
                    percent(counts.losing, counts.projects).c_str());

    // Wrong accounts and unlisted names are reported but leave the exit status at 0; only lost
    // pictures change it.
    if (!wrongAccounts.empty()) {
        std::cout << "\nprojects whose rebuild the extraction did not account for:\n";
        for (const auto& outcome : wrongAccounts) {
            std::cout << "  " << seedAndLabel(outcome) << "\n";
            if (outcome.accountWrong())
                std::cout << (outcome.byteForByte ? "    same bytes, yet a reason was given\n"
                                                  : "    other bytes, and no reason given\n");
            for (const auto& name : outcome.unlistedNames)
                std::cout << "    name not listed: " << name << "\n";
        }
    }
    if (!losing.empty()) {
        std::cout << "\nprojects that lose pictures (" << losing.size() << "):\n";
        for (const auto& outcome : losing) {
            std::cout << "  " << seedAndLabel(outcome) << "\n";
            for (const auto& loss : outcome.losses)
                std::cout << "    " << loss << "\n";
        }
        return 1;
    }
    return 0;
}
