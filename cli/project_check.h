#pragma once

#include "cli/build_options.h"
#include "compile/project_lint.h"
#include "deflist/deflist.h"

#include <string>
#include <vector>

namespace spritel::cli {

// A project as `spritel build` compiles it, from a DefList or from --group patterns: the options
// applied, the output chosen and the check marks set. Throws what reading the DefList throws.
struct LoadedProject {
    DefListFile file;  // its path is empty for --group
    Project project;
    std::string name;  // names the project in messages
};
LoadedProject loadProject(const BuildCommandOptions& options);

// The option that gave a setting, when one did.
const char* optionOf(Setting setting, const BuildCommandOptions& options);

// What the lint needs of a loaded project: its lines, the reader's notes, the options' marks.
LintInput lintInput(const LoadedProject& loaded, const BuildCommandOptions& options);

// The findings of `spritel check`: the lint's, or the one error that keeps the project from
// being read (a DefList fault at its line, a missing file, a picture or DEF file given instead).
std::vector<Finding> checkProject(const BuildCommandOptions& options);

// A picture or DEF file given as the project: what it is and what to do with it instead.
std::string notAProjectMessage(const NotADefListError& e, const std::string& given);

} // namespace spritel::cli
