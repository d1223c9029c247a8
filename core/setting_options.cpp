/*
 * Builds the table that ties each settings option to the BuildSettings fields it sets. Every row
 * holds a pair of functions: `apply` reads an option's text into the settings, and `shown` goes
 * the other way and gives the text that would set the current value again. The small helpers above
 * the table do the conversions both ways, and the type rows lean on the readers and name lists of
 * setting_names. The table is built on the first call of settingOptions and then shared by all
 * callers.
 */
#include "core/setting_options.h"

#include "core/integer_text.h"

#include <algorithm>
#include <stdexcept>

namespace spritel {

namespace {

std::string typeHelp(const char* what, std::span<const SettingName> names, const char* numbers)
{
    return std::string(what) + ": " + nameList(names) + "; " + numbers;
}

// Exactly "true" switches on and other text switches off; switchText writes the same two words
// back.
bool switchValue(std::string_view text) { return text == "true"; }
std::optional<std::string> switchText(bool on) { return on ? "true" : "false"; }

// A type item by its name, or by its number where it has none; none for "nothing chosen".
std::optional<std::string> itemText(std::span<const SettingName> names, int item, int lowest)
{
    // Creature item 14 gives "own", and item 6, which has no name, gives "6". The names are
    // searched before `lowest` is tested; frame type -1 has no name and lies below its lowest item
    // 0, so it gives no text.
    const auto found = std::find_if(names.begin(), names.end(), [&](const SettingName& n) { return n.item == item; });
    if (found != names.end())
        return std::string(found->name);
    if (item < lowest)
        return std::nullopt;
    return std::to_string(item);
}

void applyOffset(std::string_view text, bool& on, std::string& value)
{
    // parseOffset throws before either field is touched, so a text it refuses leaves the offset as
    // it was.
    const auto offset = parseOffset(text);
    // The window's check box: on with a number in the edit box, off with "Auto".
    on = offset.has_value();
    value = offset ? std::to_string(*offset) : "Auto";
}

// Gives "auto" in lower case although the field holds "Auto"; parseOffset takes both, so the shown
// text can be applied again.
std::optional<std::string> offsetText(bool on, const std::string& value) { return on ? value : "auto"; }

// `text` is one side and `whole` the full option text, kept for the message: for "450x0" the
// height 0 is refused and the message quotes "450x0".
std::int32_t side(std::string_view text, std::string_view whole)
{
    const auto value = parseInteger(text);
    if (!value || *value < 1)
        throw std::invalid_argument("'" + std::string(whole) + "' is not a size WIDTHxHEIGHT of whole numbers of 1 or more");
    return *value;
}

std::vector<SettingOption> makeTable()
{
    using Kind = SettingOption::Kind;
    using S = const BuildSettings&;
    // The lambdas capture nothing, which is what lets them convert to the plain function pointers
    // of SettingOption. "size" and "no-size" give the same three settings, and for any settings
    // exactly one of the two shows a text.
    return {
        {"frame-type", Kind::Value, "NAME",
         typeHelp("How frames are encoded", frameTypeNames(),
                  "or 0 to 3. Also sets the DEF type that goes with it unless --def-type is given"),
         {Setting::FrameType}, {},
         [](std::string_view text, BuildSettings& s) {
             // readFrameType comes first because the DEF type is derived from its result; if it
             // throws, both fields keep their values.
             s.frameType = readFrameType(text);
             s.defType = itemNumber(defTypeOfFrameType(s.frameType));
         },
         [](S s) { return itemText(frameTypeNames(), s.frameType, 0); }, frameTypeNames()},
        {"def-type", Kind::Value, "NAME",
         typeHelp("The DEF file's type", defTypeNames(), "or its type code 0x40 to 0x49, or 0 to 9 (type code 0x49 - N)"),
         {Setting::DefType}, {}, [](std::string_view text, BuildSettings& s) { s.defType = readDefType(text); },
         [](S s) { return itemText(defTypeNames(), s.defType, 0); }, defTypeNames()},
        {"creature-type", Kind::Value, "NAME",
         typeHelp("Group numbering", creatureTypeNames(),
                  "or -1 to 14. 'own' (14) takes the group numbers as written; the others count on from the "
                  "first group's number"),
         {Setting::CreatureType}, {},
         [](std::string_view text, BuildSettings& s) { s.creatureType = readCreatureType(text); },
         [](S s) { return itemText(creatureTypeNames(), s.creatureType, -1); }, creatureTypeNames()},
        {"shadow", Kind::Switch, {}, "Generate shadows", {Setting::Shadow}, {},
         [](std::string_view text, BuildSettings& s) { s.shadow = switchValue(text); },
         [](S s) { return switchText(s.shadow); }, {}},
        {"border", Kind::Switch, {}, "Light border around the frames marked with --check", {Setting::Border}, {},
         [](std::string_view text, BuildSettings& s) { s.border = switchValue(text); },
         [](S s) { return switchText(s.border); }, {}},
        {"size", Kind::Value, "WxH", "Cut or extend every frame to a fixed canvas",
         {Setting::FixedSize, Setting::Width, Setting::Height}, {},
         [](std::string_view text, BuildSettings& s) {
             // Both sides are parsed before a field changes, so a bad size leaves the settings
             // alone. The numbers go back into text because the fields are texts: "450X400" gives
             // "450" and "400", shown as "450x400". The "no-size" row clears only fixedSize and
             // leaves both texts in place.
             const auto [width, height] = parseCanvasSize(text);
             s.fixedSize = true;
             s.width = std::to_string(width);
             s.height = std::to_string(height);
         },
         [](S s) { return s.fixedSize ? std::optional(s.width + "x" + s.height) : std::nullopt; }, {}},
        {"no-size", Kind::Flag, {}, "Keep each frame's own size", {Setting::FixedSize, Setting::Width, Setting::Height},
         "size", [](std::string_view, BuildSettings& s) { s.fixedSize = false; },
         [](S s) { return s.fixedSize ? std::nullopt : std::optional(std::string()); }, {}},
        {"name-mask", Kind::Value, "TEXT", "Frame names from this text and two characters of the file name",
         {Setting::NameMask}, {}, [](std::string_view text, BuildSettings& s) { s.nameMask = std::string(text); },
         [](S s) { return std::optional(s.nameMask); }, {}},
        {"palette-check", Kind::Switch, {},
         "Stop at frames with another palette than the first (they are always warned about; --yes builds anyway)",
         {Setting::PaletteCheck}, {},
         [](std::string_view text, BuildSettings& s) { s.paletteCheck = switchValue(text); },
         [](S s) { return switchText(s.paletteCheck); }, {}},
        {"offset-x", Kind::Value, "N|auto", "Manual X offset, or \"auto\"", {Setting::OffsetXOn, Setting::OffsetX}, {},
         [](std::string_view text, BuildSettings& s) { applyOffset(text, s.offsetXOn, s.offsetX); },
         [](S s) { return offsetText(s.offsetXOn, s.offsetX); }, {}},
        {"offset-y", Kind::Value, "N|auto", "Manual Y offset, or \"auto\"", {Setting::OffsetYOn, Setting::OffsetY}, {},
         [](std::string_view text, BuildSettings& s) { applyOffset(text, s.offsetYOn, s.offsetY); },
         [](S s) { return offsetText(s.offsetYOn, s.offsetY); }, {}},
    };
}

} // namespace

std::span<const SettingOption> settingOptions()
{
    // Initialized once, even with several threads calling, and never changed afterwards, so spans
    // returned earlier stay valid.
    static const std::vector<SettingOption> table = makeTable();
    return table;
}

std::pair<std::int32_t, std::int32_t> parseCanvasSize(std::string_view text)
{
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        throw std::invalid_argument("'" + std::string(text) + "' is not a size WIDTHxHEIGHT of whole numbers of 1 or more");
    // The first "x" splits the text, so "450x400" gives "450" and "400". When "x" is the last
    // character, substr(x + 1) is still valid and gives an empty side.
    return {side(text.substr(0, x), text), side(text.substr(x + 1), text)};
}

std::optional<std::int32_t> parseOffset(std::string_view text)
{
    // Only these two spellings mean no manual offset: the one the option shows and the one the
    // settings field holds.
    if (text == "auto" || text == "Auto")
        return std::nullopt;
    const auto value = parseInteger(text);
    if (!value)
        throw std::invalid_argument("'" + std::string(text) + "' is not a whole number or \"auto\"");
    return *value;
}

} // namespace spritel
