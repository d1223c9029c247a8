#include "cli/setting_options.h"

#include "cli/build_options.h"
#include "core/setting_names.h"

#include <algorithm>
#include <stdexcept>

namespace spritel::cli {

namespace {

std::string typeHelp(const char* what, std::span<const SettingName> names, const char* numbers)
{
    return std::string(what) + ": " + nameList(names) + "; " + numbers;
}

bool switchValue(std::string_view text) { return text == "true"; }

void applyOffset(std::string_view text, bool& on, std::string& value)
{
    const auto offset = parseOffset(text);
    // The window's check box: on with a number in the edit box, off with "Auto".
    on = offset.has_value();
    value = offset ? std::to_string(*offset) : "Auto";
}

std::vector<SettingOption> makeTable()
{
    using Kind = SettingOption::Kind;
    return {
        {"frame-type", Kind::Value, "NAME",
         typeHelp("How frames are encoded", frameTypeNames(),
                  "or 0 to 3. Also sets the DEF type that goes with it unless --def-type is given"),
         {Setting::FrameType}, {},
         [](std::string_view text, BuildSettings& s) {
             s.frameType = readFrameType(text);
             s.defType = itemNumber(defTypeOfFrameType(s.frameType));
         }},
        {"def-type", Kind::Value, "NAME",
         typeHelp("The DEF file's type", defTypeNames(), "or its type code 0x40 to 0x49, or 0 to 9 (type code 0x49 - N)"),
         {Setting::DefType}, {}, [](std::string_view text, BuildSettings& s) { s.defType = readDefType(text); }},
        {"creature-type", Kind::Value, "NAME",
         typeHelp("Group numbering", creatureTypeNames(),
                  "or -1 to 14. 'own' (14) takes the group numbers as written; the others count on from the "
                  "first group's number"),
         {Setting::CreatureType}, {},
         [](std::string_view text, BuildSettings& s) { s.creatureType = readCreatureType(text); }},
        {"shadow", Kind::Switch, {}, "Generate shadows", {Setting::Shadow}, {},
         [](std::string_view text, BuildSettings& s) { s.shadow = switchValue(text); }},
        {"border", Kind::Switch, {}, "Light border around the frames marked with --check", {Setting::Border}, {},
         [](std::string_view text, BuildSettings& s) { s.border = switchValue(text); }},
        {"size", Kind::Value, "WxH", "Cut or extend every frame to a fixed canvas",
         {Setting::FixedSize, Setting::Width, Setting::Height}, {},
         [](std::string_view text, BuildSettings& s) {
             const auto [width, height] = parseCanvasSize(text);
             s.fixedSize = true;
             s.width = std::to_string(width);
             s.height = std::to_string(height);
         }},
        {"no-size", Kind::Flag, {}, "Keep each frame's own size", {Setting::FixedSize, Setting::Width, Setting::Height},
         "size", [](std::string_view, BuildSettings& s) { s.fixedSize = false; }},
        {"name-mask", Kind::Value, "TEXT", "Frame names from this text and two characters of the file name",
         {Setting::NameMask}, {}, [](std::string_view text, BuildSettings& s) { s.nameMask = std::string(text); }},
        {"palette-check", Kind::Switch, {},
         "Stop at frames with another palette than the first (they are always warned about; --yes builds anyway)",
         {Setting::PaletteCheck}, {},
         [](std::string_view text, BuildSettings& s) { s.paletteCheck = switchValue(text); }},
        {"offset-x", Kind::Value, "N|auto", "Manual X offset, or \"auto\"", {Setting::OffsetXOn, Setting::OffsetX}, {},
         [](std::string_view text, BuildSettings& s) { applyOffset(text, s.offsetXOn, s.offsetX); }},
        {"offset-y", Kind::Value, "N|auto", "Manual Y offset, or \"auto\"", {Setting::OffsetYOn, Setting::OffsetY}, {},
         [](std::string_view text, BuildSettings& s) { applyOffset(text, s.offsetYOn, s.offsetY); }},
    };
}

} // namespace

std::span<const SettingOption> settingOptions()
{
    static const std::vector<SettingOption> table = makeTable();
    return table;
}

void SettingOverrides::add(std::string_view option, std::string text)
{
    const std::string_view name = option.starts_with("--") ? option.substr(2) : option;
    const auto options = settingOptions();
    const auto found = std::find_if(options.begin(), options.end(), [&](const SettingOption& o) { return o.name == name; });
    if (found == options.end())
        throw std::logic_error("no settings option --" + std::string(name));
    const auto index = static_cast<std::size_t>(found - options.begin());
    std::erase_if(given_, [&](const Given& g) { return g.option == index; });
    given_.push_back({index, std::move(text), "--" + std::string(name)});
    std::sort(given_.begin(), given_.end(), [](const Given& a, const Given& b) { return a.option < b.option; });
}

void SettingOverrides::applyTo(BuildSettings& settings) const
{
    for (const Given& g : given_)
        settingOptions()[g.option].apply(g.text, settings);
}

const char* SettingOverrides::optionGiving(Setting setting) const
{
    for (const Given& g : given_) {
        const auto& gives = settingOptions()[g.option].settings;
        if (std::find(gives.begin(), gives.end(), setting) != gives.end())
            return g.flag.c_str();
    }
    return nullptr;
}

} // namespace spritel::cli
