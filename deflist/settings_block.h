#pragma once

#include "core/settings.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace spritel {

// The 15 lines in front of the frame lines of a DefList of the Settings kind, one control each.
enum class SettingsLine : std::size_t {
    FrameType = 1,   // ComboBox2 item, integer
    DefType,         // ComboBox1 item, integer
    DefPath,         // Edit3
    Shadow,          // CB2, "TRUE" or "FALSE"
    Border,          // CB3
    FixedSize,       // CB4
    Width,           // Edit1
    Height,          // Edit2
    NameMask,        // Edit4, an empty line when empty
    CreatureType,    // ComboBox3 item, integer
    PaletteCheck,    // CheckBox2
    OffsetXOn,       // CB5
    OffsetYOn,       // CB6
    OffsetX,         // Edit5
    OffsetY,         // Edit6
};
inline constexpr std::size_t kSettingsBlockLines = 15;

// The block's lines, in order, without line ends.
std::vector<std::string> formatSettingsBlock(const BuildSettings& settings);

// True when lines 4, 5, 6, 11, 12 and 13 are each "TRUE" or "FALSE" and lines 1, 2 and 10 are
// integers.
bool looksLikeSettingsBlock(const std::vector<std::string_view>& lines);

// Reads lines 1 to 15. A check box is on only for exactly "TRUE". Throws Error naming `name`
// and the line when an integer line is not an integer or the block ends early.
BuildSettings parseSettingsBlock(const std::vector<std::string_view>& lines, const std::string& name);

} // namespace spritel
