#pragma once

#include "cli/build_options.h"
#include "core/project.h"

#include <CLI/CLI.hpp>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace spritel::cli {

// Option helpers that several commands share.

// A CLI11 check from one of our readers that throw std::invalid_argument.
template <typename Reader>
CLI::Validator readerCheck(Reader reader)
{
    return CLI::Validator(
        [reader](std::string& text) {
            try {
                reader(text);
                return std::string();
            } catch (const std::invalid_argument& e) {
                return std::string(e.what());
            }
        },
        "");
}

// A word from a fixed list, with the nearest word suggested for a misspelt one.
CLI::Validator oneOf(std::vector<std::string> words, const char* kind);

// How true-colour frames are mapped (build, check and convert).
struct ColourLine {
    std::string palette;
    bool quantize = false;
    bool dither = false;
    bool shadowFromAlpha = false;
    bool noRoleLayers = false;
};
void addColourOptions(CLI::App& command, ColourLine& c);
ColourSettings colourSettings(const ColourLine& c);

// The settings options (build, check and init), one value per row of the settings table; texts
// are read when the overrides are applied and checked while parsing.
struct SettingsLine {
    std::vector<std::string> texts = std::vector<std::string>(settingOptions().size());
    std::deque<bool> switches = std::deque<bool>(settingOptions().size());
};
void addSettingOptions(CLI::App& command, SettingsLine& c, const std::string& group);
SettingOverrides settingOverrides(const CLI::App& command, const SettingsLine& c);

// --group N PATTERN...: may be given again for each group.
CLI::Option* addGroupOption(CLI::App& command, std::vector<std::vector<std::string>>& groups, const char* help);
// --group values: the number first, then the patterns (CLI11 has counted them).
std::vector<GroupSource> groupSources(const std::vector<std::vector<std::string>>& groups);

// The "Names for numbers" block of the commands that take type names.
std::string namesForNumbers();

// A command's help footer: its examples, then the exit codes.
std::string commandFooter(const std::string& examples);

} // namespace spritel::cli
