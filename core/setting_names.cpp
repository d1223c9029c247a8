/*
 * Turns the text of a DEF, frame or creature type into its item number by trying one reading after
 * another: a name from the type's table, then (for DEF types) a hexadecimal type code, then a
 * plain item number. Text with a code prefix that gives no item, or a number out of range, throws
 * at once. Text that fits no reading ends in the error that suggests a name. The readers, their
 * messages and the name lists share the same tables, so a name added to a table is accepted and
 * listed together.
 */
#include "core/setting_names.h"

#include "core/closest_name.h"
#include "core/integer_text.h"
#include "core/settings.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <vector>

namespace spritel {

namespace {

// The order of the window's lists; several items say "map objects", the one the window picks
// for map-object frames keeps the plain name.
constexpr SettingName kDefTypes[] = {
    {itemNumber(DefType::MapHero), "map-hero", "0x49, heroes on the map"},
    {itemNumber(DefType::Unknown48), "unknown-48", "0x48, unknown"},
    {itemNumber(DefType::Interface), "interface", "0x47, buildings and buttons"},
    {itemNumber(DefType::Unknown46), "unknown-46", "0x46, unknown"},
    {itemNumber(DefType::Terrain), "terrain", "0x45, terrain"},
    {itemNumber(DefType::MapObject44), "map-object-44", "0x44, map objects"},
    {itemNumber(DefType::MapObject), "map-object", "0x43, map objects"},
    {itemNumber(DefType::Creature), "creature", "0x42, creatures"},
    {itemNumber(DefType::MapObject41), "map-object-41", "0x41, map objects"},
    {itemNumber(DefType::Spell), "spell", "0x40, battle spells"},
};

constexpr SettingName kFrameTypes[] = {
    {itemNumber(FrameType::Interface), "interface", "buttons, backgrounds, creatures"},
    {itemNumber(FrameType::Road), "road", "roads, shadows"},
    {itemNumber(FrameType::MapObject), "map-object", "map objects"},
    {itemNumber(FrameType::Terrain), "terrain", "terrain tiles of 32 x 32"},
};

// Items 1, 6, 11 and 13 have no name in the window either: they are taken by number only.
constexpr SettingName kCreatureTypes[] = {
    {itemNumber(CreatureType::None), "none", "no creature numbering"},
    {itemNumber(CreatureType::Priest), "priest", "priest"},
    {itemNumber(CreatureType::Marksman), "marksman", "marksman"},
    {itemNumber(CreatureType::Titan), "titan", "titan"},
    {itemNumber(CreatureType::Ghost), "ghost", "ghost"},
    {itemNumber(CreatureType::Wraith), "wraith", "wraith"},
    {itemNumber(CreatureType::Golem), "golem", "golem"},
    {itemNumber(CreatureType::Devil), "devil", "devil"},
    {itemNumber(CreatureType::Unicorn), "unicorn", "unicorn"},
    {itemNumber(CreatureType::ManAtArms), "man-at-arms", "man-at-arms"},
    {itemNumber(CreatureType::GreenDragon), "green-dragon", "green dragon"},
    {itemNumber(CreatureType::Own), "own", "the project's own group numbers"},
};

std::string lowerCase(std::string_view text)
{
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can have for bytes above 0x7F.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Lowers only the given text, so "Map-Hero" finds "map-hero", but a table name written with a
// capital would never match. The whole text has to match; a prefix is not enough.
std::optional<int> byName(std::string_view text, std::span<const SettingName> names)
{
    const std::string lower = lowerCase(text);
    for (const auto& n : names)
        if (n.name == lower)
            return n.item;
    return std::nullopt;
}

// Never returns, so a reader can end with a call to it and needs no return value after it.
[[noreturn]] void unknown(std::string_view text, const char* kind, std::span<const SettingName> names,
                          const char* numbers)
{
    std::vector<std::string> all;
    for (const auto& n : names)
        all.emplace_back(n.name);
    std::string message = std::string("unknown ") + kind + " '" + std::string(text) + "'";
    // The suggestion appears only when closestName finds one; the full list of names follows
    // either way.
    if (const auto nearest = closestName(text, all))
        message += "; did you mean '" + *nearest + "'?";
    message += " (names: " + nameList(names) + "; or " + numbers + ")";
    throw std::invalid_argument(message);
}

// A number within [low, high], or nullopt when the text is no number at all.
std::optional<int> number(std::string_view text, int low, int high, const char* kind, const char* choose)
{
    const auto value = parseInteger(text);
    if (!value)
        return std::nullopt;
    // Throwing here, instead of returning nullopt as for other text, keeps an out-of-range number
    // from being reported as a misspelt name.
    if (*value < low || *value > high)
        throw std::invalid_argument(std::string(kind) + " " + std::string(text) + " does not exist (" + choose + ")");
    return *value;
}

} // namespace

// The tables have static storage, so the spans stay valid for the whole run.
std::span<const SettingName> defTypeNames() { return kDefTypes; }
std::span<const SettingName> frameTypeNames() { return kFrameTypes; }
std::span<const SettingName> creatureTypeNames() { return kCreatureTypes; }

int readDefType(std::string_view text)
{
    if (const auto item = byName(text, kDefTypes))
        return *item;
    const std::string lower = lowerCase(text);
    if (lower.starts_with("0x") || lower.starts_with("$")) {
        // Drops one character for "$" and two for "0x": "$43" and "0x43" both leave "43".
        const std::string digits = lower.substr(lower.front() == '$' ? 1 : 2);
        // One or two hex digits are required before std::stoi runs, so it cannot throw, overflow
        // or stop early at a stray character. "0x" alone and "0x043" give no item and are refused
        // below.
        const bool hex = !digits.empty() && digits.size() <= 2
            && std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c); });
        const auto item = hex ? defTypeOfCode(static_cast<std::uint32_t>(std::stoi(digits, nullptr, 16))) : std::nullopt;
        if (!item)
            throw std::invalid_argument("type code " + std::string(text) + " does not exist (choose 0x40 to 0x49)");
        return *item;
    }
    // A number without a prefix is an item, not a type code: "6" is item 6 (type code 0x43), while
    // "43" is out of range and throws.
    if (const auto item = number(text, 0, kDefTypeCount - 1, "DEF type", "choose a name, 0x40 to 0x49, or 0 to 9"))
        return *item;
    unknown(text, "DEF type", kDefTypes, "a type code 0x40 to 0x49, or 0 to 9");
}

namespace {

// A name of the list or a number from `low` to `high`.
int readItem(std::string_view text, std::span<const SettingName> names, int low, int high, const char* kind)
{
    if (const auto item = byName(text, names))
        return *item;
    const std::string range = std::to_string(low) + " to " + std::to_string(high);
    // The joined string is a temporary that lives until number() has returned; a message thrown
    // there holds its own copy.
    if (const auto item = number(text, low, high, kind, ("choose a name or " + range).c_str()))
        return *item;
    unknown(text, kind, names, range.c_str());
}

} // namespace

int readFrameType(std::string_view text) { return readItem(text, kFrameTypes, 0, kFrameTypeCount - 1, "frame type"); }

int readCreatureType(std::string_view text)
{
    return readItem(text, kCreatureTypes, kCreatureTypeMin, kCreatureTypeMax, "creature type");
}

std::string nameList(std::span<const SettingName> names)
{
    std::string out;
    // `out` is empty only before the first name, so no comma leads the list.
    for (const auto& n : names)
        out.append(out.empty() ? "" : ", ").append(n.name);
    return out;
}

} // namespace spritel
