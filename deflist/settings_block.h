#pragma once

#include "core/settings.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace spritel {

// The 15 lines in front of the frame lines of a DefList of the Settings kind, one setting each,
// in the order of `Setting`: items as integers, check boxes as "TRUE" or "FALSE", texts as they
// are (an empty line for an empty text).
inline constexpr std::size_t kSettingsBlockLines = kSettingCount;

// The line (from 1) that holds a setting.
constexpr std::size_t settingsBlockLine(Setting setting) { return static_cast<std::size_t>(setting) + 1; }

// A setting's fault as messages give it, named by where the setting stands: "NAME: line 4: WHAT"
// for a DefList `name` with a settings block, "NAME: WHAT" for one without.
std::string settingFaultMessage(const SettingError& fault, const std::string& name, bool hasSettingsBlock);

// The block's lines, in order, without line ends.
std::vector<std::string> formatSettingsBlock(const BuildSettings& settings);

// True when lines 4, 5, 6, 11, 12 and 13 are each "TRUE" or "FALSE" in any letter case and lines
// 1, 2 and 10 are integers.
bool looksLikeSettingsBlock(const std::vector<std::string_view>& lines);

// Reads lines 1 to 15. A check box is on for "TRUE" in any letter case; one written in another
// case than the window's adds a note. Throws DefListError naming `name` and the line when an
// integer line is not an integer or the block ends early.
struct DefListNote;
BuildSettings parseSettingsBlock(const std::vector<std::string_view>& lines, const std::string& name,
                                 std::vector<DefListNote>* notes = nullptr);

} // namespace spritel
