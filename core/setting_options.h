#pragma once

#include "core/setting_names.h"
#include "core/settings.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace spritel {

// One option that sets build settings, as the command line takes it and the web page shows it:
// its name, its help, the check of its values and what it sets all come from this one
// description. Adding a setting adds a row to the table in setting_options.cpp and the code that
// uses the value.
struct SettingOption {
    enum class Kind {
        Value,  // --name VALUE
        Switch, // --name and --no-name: its text is "true" or "false"
        Flag,   // --name alone: its text is empty
    };
    std::string_view name; // without the leading "--"
    Kind kind = Kind::Value;
    std::string_view valueName;                   // shown in help: "NAME", "WxH" (Value only)
    std::string help;
    std::vector<Setting> settings;                // the settings it gives
    std::string_view excludes;                    // an option that may not be given with it
    // Reads the option's text into the settings; a text it cannot read throws
    // std::invalid_argument that says what is wrong.
    void (*apply)(std::string_view text, BuildSettings& settings) = nullptr;
    // The text that, applied, gives the settings' current value of what this option sets; none
    // when another option stands for that value (--size of a project without a fixed canvas is
    // none, --no-size then is the empty text).
    std::optional<std::string> (*shown)(const BuildSettings& settings) = nullptr;
    // The names a type option takes (empty for the others).
    std::span<const SettingName> names;
};

// Every settings option, in the order they apply (a frame type sets the DEF type that goes with
// it, so --def-type comes after --frame-type and wins).
std::span<const SettingOption> settingOptions();

// Readers of option values. Each throws std::invalid_argument with a message that says what is
// wrong with the text.
std::pair<std::int32_t, std::int32_t> parseCanvasSize(std::string_view text); // "450x400", both >= 1
std::optional<std::int32_t> parseOffset(std::string_view text); // an integer, or "auto" for none

} // namespace spritel
