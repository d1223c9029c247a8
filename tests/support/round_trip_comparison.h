#pragma once

// The comparison step of a round trip: both DEF files read back and compared.

#include "tests/support/round_trip.h"

#include <filesystem>
#include <string>
#include <vector>

namespace spritel::test {

// Compares the original DEF with the rebuilt one and adds to `outcome` what the rebuild lost
// (losses) and the frame names that changed without being in `changedNames` (unlistedNames).
// Faults in either file throw as DefRecordReader does.
void compareRebuild(const std::filesystem::path& original, const std::filesystem::path& rebuilt,
                    const std::vector<std::string>& changedNames, RoundTripOutcome& outcome);

} // namespace spritel::test
