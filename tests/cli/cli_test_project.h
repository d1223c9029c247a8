#pragma once

#include "core/bitmap.h"
#include "core/settings.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace spritel::test {

// A small figure (indices 8 and up) on a transparent 12 x 10 canvas; `seed` moves and colours
// it, so that frames differ. `paletteShift` gives it another palette.
Bitmap figure(int seed, int paletteShift = 0);

// A DefList's text: the settings block when `settings` is given, then one line per entry with
// the group markers numbered from `numbers` (0 past its end).
std::string defListText(const std::vector<std::string>& entries, const std::optional<BuildSettings>& settings,
                        const std::vector<std::uint8_t>& numbers = {});

void writeText(const std::filesystem::path& path, const std::string& text);
std::string readText(const std::filesystem::path& path);

} // namespace spritel::test
