/*
 * Registers option groups that several commands share and converts what was parsed into the
 * settings a build uses. They work in pairs: an add function binds CLI11 options to a plain struct
 * or vector before parsing, and its counterpart reads that storage afterwards. The storage must
 * therefore stay at the same address until parsing is over. Setting options follow the table from
 * settingOptions(), whose row index also selects the slot in SettingsLine.
 */
#include "cli/command_options.h"

#include "core/closest_name.h"
#include "core/file_io.h"
#include "core/frame_groups.h"
#include "core/setting_names.h"

#include <algorithm>

namespace spritel::cli {

namespace {

constexpr const char* kColourGroup = "True-colour frames (24- and 32-bit BMP, RGB and RGBA PNG)";

} // namespace

CLI::Validator oneOf(std::vector<std::string> words, const char* kind)
{
    // CLI11 takes an empty result as accepted and other text as the error message. The words are
    // copied into the check, but `kind` is kept as a pointer, so it must outlive the option; a
    // string literal does.
    return CLI::Validator(
        [words, kind](std::string& text) {
            if (std::find(words.begin(), words.end(), text) != words.end())
                return std::string();
            std::string message = std::string("unknown ") + kind + " '" + text + "'";
            if (const auto nearest = closestName(text, words))
                message += "; did you mean '" + *nearest + "'?";
            std::string all;
            for (const auto& w : words)
                all += (all.empty() ? "" : ", ") + w;
            return message + " (choose " + all + ")";
        },
        "");
}

void addColourOptions(CLI::App& command, ColourLine& c)
{
    auto* palette = command.add_option("--palette", c.palette,
                                       "Map true-colour frames onto this palette: an 8-bit BMP or indexed PNG, a "
                                       "JASC or RIFF .pal, a GIMP .gpl (default: the first 8-bit frame's)")
                        ->type_name("FILE")
                        ->group(kColourGroup);
    // The exclusion works both ways: --quantize together with --palette is a usage error,
    // whichever comes first.
    command.add_flag("--quantize", c.quantize, "Make one palette for all true-colour frames together (colours 8-255)")
        ->excludes(palette)
        ->group(kColourGroup);
    command.add_flag("--dither", c.dither, "Spread the colour error to neighbouring pixels while mapping")
        ->group(kColourGroup);
    command.add_flag("--shadow-from-alpha", c.shadowFromAlpha,
                     "Dark half-transparent pixels become the shadow colour (index 4)")
        ->group(kColourGroup);
    command.add_flag("--no-role-layers", c.noRoleLayers,
                     "Draw Aseprite layers named 'shadow' and 'border' as any other layer (by default a shadow "
                     "layer's pixels become the shadow colour and a border layer marks its frames checked)")
        ->group(kColourGroup);
}

ColourSettings colourSettings(const ColourLine& c)
{
    ColourSettings s;
    s.paletteFile = pathFromText(c.palette);
    s.quantize = c.quantize;
    s.dither = c.dither;
    s.shadowFromAlpha = c.shadowFromAlpha;
    // The option switches layer roles off while the setting says they are on, hence the negation.
    s.roleLayers = !c.noRoleLayers;
    return s;
}

void addSettingOptions(CLI::App& command, SettingsLine& c, const std::string& group)
{
    const auto options = settingOptions();
    for (std::size_t i = 0; i < options.size(); ++i) {
        const SettingOption& o = options[i];
        const std::string name = "--" + std::string(o.name);
        CLI::Option* option = nullptr;
        switch (o.kind) {
        case SettingOption::Kind::Value:
            // The reader runs on scratch settings that are thrown away: this only finds a bad
            // value during parsing. The text itself is kept for settingOverrides().
            option = command.add_option(name, c.texts[i], o.help)
                         ->check(readerCheck([&o](const std::string& text) {
                             BuildSettings scratch;
                             o.apply(text, scratch);
                         }))
                         ->type_name(std::string(o.valueName));
            break;
        case SettingOption::Kind::Switch:
            // The '!' makes the second name a negated one: --shadow stores true and --no-shadow
            // false in the same switch, if the row is called "shadow".
            option = command.add_flag(name + ",!--no-" + std::string(o.name), c.switches[i], o.help);
            break;
        case SettingOption::Kind::Flag: option = command.add_flag(name, c.switches[i], o.help); break;
        }
        // A setting given twice: the last one counts.
        option->group(group)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
    // A second pass, because excludes() looks the other option up by name and a row may name one
    // that comes after it.
    for (const SettingOption& o : options)
        if (!o.excludes.empty())
            command.get_option("--" + std::string(o.name))->excludes("--" + std::string(o.excludes));
}

SettingOverrides settingOverrides(const CLI::App& command, const SettingsLine& c)
{
    SettingOverrides overrides;
    const auto options = settingOptions();
    for (std::size_t i = 0; i < options.size(); ++i) {
        const std::string name = "--" + std::string(options[i].name);
        // Options that were not given add no override, so a switch's initial false is not mistaken
        // for a choice. count() throws for an unknown name, so addSettingOptions() must have run
        // on this command.
        if (!command.count(name))
            continue;
        switch (options[i].kind) {
        case SettingOption::Kind::Value: overrides.add(name, c.texts[i]); break;
        case SettingOption::Kind::Switch: overrides.add(name, c.switches[i] ? "true" : "false"); break;
        case SettingOption::Kind::Flag: overrides.add(name, ""); break;
        }
    }
    return overrides;
}

CLI::Option* addGroupOption(CLI::App& command, std::vector<std::vector<std::string>>& groups, const char* help)
{
    // A group needs its number and at least one pattern. '--group 0 a b --group 2 c' arrives as
    // two inner vectors, {0, a, b} and {2, c}.
    return command.add_option("--group", groups, help)
        ->expected(2, CLI::detail::expected_max_vector_size)
        ->type_name("N PATTERN...");
}

std::vector<GroupSource> groupSources(const std::vector<std::vector<std::string>>& groups)
{
    std::vector<GroupSource> sources;
    for (const auto& g : groups) {
        GroupSource source;
        // runSpritel() catches CLI11's parse errors, not std::invalid_argument, so the reader's
        // error is rethrown as one to be reported as a usage error.
        try {
            source.number = readGroupNumber(g.front());
        } catch (const std::invalid_argument& e) {
            throw CLI::ValidationError("--group", e.what());
        }
        if (g.size() < 2)
            throw CLI::ValidationError("--group", "group " + g.front() + " needs a file, folder or glob after its number");
        source.patterns.assign(g.begin() + 1, g.end());
        sources.push_back(std::move(source));
    }
    return sources;
}

std::string namesForNumbers()
{
    // The names come from the tables, but the number ranges are written out by hand and must be
    // kept in step. By the formula shown, 2 means 0x49 - 2 = 0x47.
    return "Names for numbers:\n"
           "  --def-type       " + nameList(defTypeNames()) + "\n"
           "                   or the type code 0x40..0x49, or 0..9 (code 0x49 - N)\n"
           "  --frame-type     " + nameList(frameTypeNames()) + ", or 0..3\n"
           "  --creature-type  " + nameList(creatureTypeNames()) + ", or -1..14\n";
}

std::string commandFooter(const std::string& examples)
{
    // programFooter() words the exit codes separately, so a change has to be made in both.
    return "Examples:\n" + examples + "\nExit codes: 0 success, 1 an error (the output is left as it was), 2 a usage error.\n";
}

} // namespace spritel::cli
