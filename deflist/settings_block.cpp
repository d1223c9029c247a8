#include "deflist/settings_block.h"

#include "core/error.h"
#include "core/integer_text.h"

#include <array>

namespace spritel {

namespace {

constexpr std::array kCheckBoxLines{SettingsLine::Shadow,       SettingsLine::Border,
                                    SettingsLine::FixedSize,    SettingsLine::PaletteCheck,
                                    SettingsLine::OffsetXOn,    SettingsLine::OffsetYOn};
constexpr std::array kIntegerLines{SettingsLine::FrameType, SettingsLine::DefType,
                                   SettingsLine::CreatureType};

std::size_t index(SettingsLine line) { return static_cast<std::size_t>(line) - 1; }

std::string checkBoxText(bool on) { return on ? "TRUE" : "FALSE"; }

const char* integerLineName(SettingsLine line)
{
    switch (line) {
    case SettingsLine::FrameType: return "frame type";
    case SettingsLine::DefType: return "DEF type";
    default: return "creature type";
    }
}

} // namespace

std::vector<std::string> formatSettingsBlock(const BuildSettings& s)
{
    return {
        std::to_string(s.frameType),   std::to_string(s.defType), s.defPath,
        checkBoxText(s.shadow),        checkBoxText(s.border),    checkBoxText(s.fixedSize),
        s.width,                       s.height,                  s.nameMask,
        std::to_string(s.creatureType), checkBoxText(s.paletteCheck),
        checkBoxText(s.offsetXOn),     checkBoxText(s.offsetYOn), s.offsetX,
        s.offsetY,
    };
}

bool looksLikeSettingsBlock(const std::vector<std::string_view>& lines)
{
    if (lines.size() < static_cast<std::size_t>(SettingsLine::OffsetYOn))
        return false;
    for (const auto line : kCheckBoxLines)
        if (lines[index(line)] != "TRUE" && lines[index(line)] != "FALSE")
            return false;
    for (const auto line : kIntegerLines)
        if (!parseInteger(lines[index(line)]))
            return false;
    return true;
}

BuildSettings parseSettingsBlock(const std::vector<std::string_view>& lines, const std::string& name)
{
    if (lines.size() < kSettingsBlockLines)
        throw Error(name + ": line " + std::to_string(lines.size() + 1)
                    + ": the settings block ends early (it has 15 lines)");

    auto text = [&](SettingsLine line) { return std::string(lines[index(line)]); };
    auto checked = [&](SettingsLine line) { return lines[index(line)] == "TRUE"; };
    auto integer = [&](SettingsLine line) {
        const auto value = parseInteger(lines[index(line)]);
        if (!value)
            throw Error(name + ": line " + std::to_string(index(line) + 1) + ": Invalid numeric input: "
                        + integerLineName(line) + " '" + text(line) + "' is not an integer");
        return static_cast<int>(*value);
    };

    BuildSettings s;
    s.frameType = integer(SettingsLine::FrameType);
    s.defType = integer(SettingsLine::DefType);
    s.defPath = text(SettingsLine::DefPath);
    s.shadow = checked(SettingsLine::Shadow);
    s.border = checked(SettingsLine::Border);
    s.fixedSize = checked(SettingsLine::FixedSize);
    s.width = text(SettingsLine::Width);
    s.height = text(SettingsLine::Height);
    s.nameMask = text(SettingsLine::NameMask);
    s.creatureType = integer(SettingsLine::CreatureType);
    s.paletteCheck = checked(SettingsLine::PaletteCheck);
    s.offsetXOn = checked(SettingsLine::OffsetXOn);
    s.offsetYOn = checked(SettingsLine::OffsetYOn);
    s.offsetX = text(SettingsLine::OffsetX);
    s.offsetY = text(SettingsLine::OffsetY);
    return s;
}

} // namespace spritel
