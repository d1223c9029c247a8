#pragma once

#include "core/settings.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace spritel::cli {

// One command-line option that sets build settings (build, check and init take them all): the
// options, their help, the check of their values, the overrides and "which option gave this
// setting" all come from this one description. Adding a setting adds a row to the table in
// setting_options.cpp and the code that uses the value.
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
};

// Every settings option, in the order they apply (a frame type sets the DEF type that goes with
// it, so --def-type comes after --frame-type and wins).
std::span<const SettingOption> settingOptions();

// The settings options one command line gave, with their texts; each replaces the project's.
class SettingOverrides {
public:
    // Records an option by its name ("--frame-type" or "frame-type"); a later one of the same name
    // replaces it. An unknown name is a programming error (std::logic_error).
    void add(std::string_view option, std::string text);

    // Applies every option given, in the table's order.
    void applyTo(BuildSettings& settings) const;

    // The option that gave a setting ("--size"), or nullptr when none did.
    const char* optionGiving(Setting setting) const;

    bool empty() const { return given_.empty(); }

private:
    struct Given {
        std::size_t option = 0; // in settingOptions()
        std::string text;
        std::string flag;       // "--name", kept for optionGiving()
    };
    std::vector<Given> given_;
};

} // namespace spritel::cli
