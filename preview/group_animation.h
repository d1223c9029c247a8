#pragma once

#include "decode/def_reader.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace spritel {

// The group of `def` numbered `number` (the first, should two share it). Throws Error naming
// `name` (the DEF file) and the numbers its groups have when none has it.
const DefGroupInfo& groupNumbered(const DefFileHead& def, std::uint32_t number, const std::string& name);

// The speeds a group's GIF may play at, in frames a second.
inline constexpr double kSlowestAnimationFps = 1;
inline constexpr double kFastestAnimationFps = 100;
inline bool isAnimationSpeed(double fps) { return fps >= kSlowestAnimationFps && fps <= kFastestAnimationFps; }

// Writes `group` of the DEF file `def` (read from `defPath`) as an animated GIF that loops, at
// `fps` frames a second, each frame on the DEF's canvas and made one at a time. The GIF goes
// through a staged file that replaces `output` only when whole; an output that is the DEF file
// itself is refused first, as every command refuses replacing what it reads. Errors name `name`.
// Returns the frames written. The command line's preview and the window's DEF viewer both save
// through it, so their GIFs are the same bytes.
std::size_t writeGroupAnimation(DefRecordReader& def, const std::filesystem::path& defPath, const DefGroupInfo& group,
                                double fps, const std::filesystem::path& output, const std::string& name);

} // namespace spritel
