/*
 * Keeps the settings options given on one command line and lays them over a project's settings.
 * add() finds each name in the shared table and stores its index, by which applyTo() and
 * optionGiving() reach the table entry again.
 */
#include "cli/setting_options.h"

#include <algorithm>
#include <stdexcept>

namespace spritel::cli {

void SettingOverrides::add(std::string_view option, std::string text)
{
    const std::string_view name = option.starts_with("--") ? option.substr(2) : option;
    const auto options = settingOptions();
    const auto found = std::find_if(options.begin(), options.end(), [&](const SettingOption& o) { return o.name == name; });
    if (found == options.end())
        throw std::logic_error("no settings option --" + std::string(name));
    const auto index = static_cast<std::size_t>(found - options.begin());
    // Dropping the earlier entry keeps one per option; sorting by index then makes the result
    // independent of the order in which different options were given.
    std::erase_if(given_, [&](const Given& g) { return g.option == index; });
    given_.push_back({index, std::move(text), "--" + std::string(name)});
    std::sort(given_.begin(), given_.end(), [](const Given& a, const Given& b) { return a.option < b.option; });
}

void SettingOverrides::applyTo(BuildSettings& settings) const
{
    for (const Given& g : given_)
        settingOptions()[g.option].apply(g.text, settings);
}

// The pointer leads into given_, so it is good only until the next add() or the end of this
// object.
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
