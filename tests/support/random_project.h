#pragma once

#include "core/project.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace spritel::test {

// A project drawn from a seed, its frames written as files.
struct RandomProject {
    Project project;
    // "frame type 0, DEF type 3, creature 14, fixed 14x12, offsets -3,2, mask 'run', ..." for
    // failure messages: every setting drawn and what is special about the frames.
    std::string label;
    // The same, one short word each ("fixed cut", "offsets", "mask", "empty frame", "png" ...):
    // what a failure can be counted by.
    std::vector<std::string> traits;
};

// Draws a project over every setting a user can set and writes its bitmaps into `folder` (made
// when missing): frame type 0..3 (32 x 32 frames for the raw ones), DEF type 0..9, creature type
// -1..14 with its group-number table, shadow, border and check marks, the palette check (frames
// with another palette now and then), a fixed canvas that cuts, extends or does one each way,
// manual offsets up to past the frame's sides both ways, name masks short and long, shared
// records, 1..5 groups of 1..6 frames of 1..60 pixels a side. Frames are now and then fully
// transparent or opaque only in column 0 or in the last row. File names: short, 8-character
// stems, 9 to 11 characters (padded names), long ones cut to one name, blanks, Polish letters,
// ".BMP", PNG frames, a subfolder, files listed more than once and twins of equal pixels.
// The same seed gives the same project and files; the DEF path is left as Project has it.
RandomProject makeRandomProject(std::uint32_t seed, const std::filesystem::path& folder);

} // namespace spritel::test
