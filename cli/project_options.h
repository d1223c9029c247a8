#pragma once

#include "cli/build_options.h"
#include "cli/command_options.h"

#include <string>
#include <vector>

namespace spritel::cli {

// What build and check both take: a project or --group patterns, its list kind, the DEF file,
// check marks, --json, the settings and the true-colour options.
struct ProjectLine {
    std::string project;
    std::string listKind;
    std::string output;
    std::vector<std::string> checked;
    std::vector<std::vector<std::string>> groups;
    bool json = false;
    SettingsLine settings;
    ColourLine colours;
};

void addProjectOptions(CLI::App& command, ProjectLine& c, const char* outputHelp, const char* jsonHelp);

// Checks that one of a project and --group is given and fills `o` from the parsed texts.
void takeProjectOptions(const CLI::App& command, const ProjectLine& c, BuildCommandOptions& o);

} // namespace spritel::cli
