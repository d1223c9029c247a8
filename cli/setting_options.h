#pragma once

#include "core/setting_options.h"
#include "core/settings.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace spritel::cli {

// The settings options (core/setting_options.h): the same table gives the command line's options
// and the web page's form.
using spritel::SettingOption;
using spritel::settingOptions;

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
