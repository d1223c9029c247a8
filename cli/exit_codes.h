#pragma once

namespace spritel::cli {

// What `spritel` returns to its caller.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitError = 1; // the work failed; one "spritel: error: ..." line on stderr
inline constexpr int kExitUsage = 2; // the command line itself is wrong

} // namespace spritel::cli
