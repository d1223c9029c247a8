/*
 * Converts BuildSettings to and from the lines that open a DefList of the Settings kind. A
 * Setting's numeric value is its line's index from 0; detection, reading and messages find lines
 * through it, while formatSettingsBlock relies on listing its values in that same order. Detection
 * is stricter about check boxes than reading, which also accepts other texts there.
 */
#include "deflist/settings_block.h"

#include "core/error.h"
#include "core/integer_text.h"
#include "deflist/deflist.h"

#include <array>

namespace spritel {

namespace {

// Used by detection only. The remaining lines hold free text, which fits anything and so tells
// nothing about the kind.
constexpr std::array kCheckBoxLines{Setting::Shadow,       Setting::Border,
                                    Setting::FixedSize,    Setting::PaletteCheck,
                                    Setting::OffsetXOn,    Setting::OffsetYOn};
constexpr std::array kIntegerLines{Setting::FrameType, Setting::DefType,
                                   Setting::CreatureType};

// Counts from 0, so messages and notes add 1.
std::size_t index(Setting line) { return static_cast<std::size_t>(line); }

std::string checkBoxText(bool on) { return on ? "TRUE" : "FALSE"; }

// Editors and hand-written files give "true" or "True"; the window only ever writes upper case.
bool sameLetters(std::string_view text, std::string_view upper)
{
    if (text.size() != upper.size())
        return false;
    // `upper` must hold only the letters A to Z for the case shift to work: 'T' is 84, and 84 - 65
    // + 97 gives 116, 't'.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != upper[i] && text[i] != upper[i] - 'A' + 'a')
            return false;
    return true;
}

bool isCheckBoxText(std::string_view text) { return sameLetters(text, "TRUE") || sameLetters(text, "FALSE"); }

// Covers the settings in kIntegerLines; a further integer setting needs its own case, or messages
// would call it the creature type.
const char* integerLineName(Setting line)
{
    switch (line) {
    case Setting::FrameType: return "frame type";
    case Setting::DefType: return "DEF type";
    default: return "creature type";
    }
}

} // namespace

std::vector<std::string> formatSettingsBlock(const BuildSettings& s)
{
    // The order is the file format: two values swapped here would read back as each other's
    // setting.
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
    if (lines.size() < settingsBlockLine(Setting::OffsetYOn))
        return false;
    for (const auto line : kCheckBoxLines)
        if (!isCheckBoxText(lines[index(line)]))
            return false;
    for (const auto line : kIntegerLines)
        if (!parseInteger(lines[index(line)]))
            return false;
    return true;
}

BuildSettings parseSettingsBlock(const std::vector<std::string_view>& lines, const std::string& name,
                                 std::vector<DefListNote>* notes)
{
    if (lines.size() < kSettingsBlockLines)
        throw DefListError(lines.size() + 1, name + ": line " + std::to_string(lines.size() + 1)
                                                 + ": the settings block ends early (it has 15 lines)");

    auto text = [&](Setting line) { return std::string(lines[index(line)]); };
    auto checked = [&](Setting line) {
        // "True" turns the box on and adds a note, "TRUE" does so silently, and a text that is
        // neither word reads as off without a note.
        const std::string_view value = lines[index(line)];
        const bool on = sameLetters(value, "TRUE");
        if (notes && isCheckBoxText(value) && value != "TRUE" && value != "FALSE")
            notes->push_back({index(line) + 1, "'" + std::string(value) + "' read as " + checkBoxText(on)});
        return on;
    };
    auto integer = [&](Setting line) {
        const auto value = parseInteger(lines[index(line)]);
        if (!value)
            throw DefListError(index(line) + 1, name + ": line " + std::to_string(index(line) + 1) + ": Invalid numeric input: "
                        + integerLineName(line) + " '" + text(line) + "' is not an integer");
        return static_cast<int>(*value);
    };

    // Fields are read in line order, so notes come out in that order and the error thrown is for
    // the first bad integer line.
    BuildSettings s;
    s.frameType = integer(Setting::FrameType);
    s.defType = integer(Setting::DefType);
    s.defPath = text(Setting::DefPath);
    s.shadow = checked(Setting::Shadow);
    s.border = checked(Setting::Border);
    s.fixedSize = checked(Setting::FixedSize);
    s.width = text(Setting::Width);
    s.height = text(Setting::Height);
    s.nameMask = text(Setting::NameMask);
    s.creatureType = integer(Setting::CreatureType);
    s.paletteCheck = checked(Setting::PaletteCheck);
    s.offsetXOn = checked(Setting::OffsetXOn);
    s.offsetYOn = checked(Setting::OffsetYOn);
    s.offsetX = text(Setting::OffsetX);
    s.offsetY = text(Setting::OffsetY);
    return s;
}

std::string settingFaultMessage(const SettingError& fault, const std::string& name, bool hasSettingsBlock)
{
    // Without a block no line of the file holds the setting, so a line number would point at a
    // frame line instead.
    if (hasSettingsBlock)
        return name + ": line " + std::to_string(settingsBlockLine(fault.setting())) + ": " + fault.what();
    return name + ": " + fault.what();
}

} // namespace spritel
