#pragma once

#include "compile/build_plan.h"
#include "core/list_positions.h"
#include "core/project.h"
#include "core/settings.h"
#include "deflist/deflist.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace spritel {

enum class Severity { Error, Warning };

// One thing to tell about a project: an error stops its build; a warning names what the build
// would pass over in silence. `line` is the DefList line (from 1), 0 for the project as a whole.
struct Finding {
    Severity severity = Severity::Warning;
    std::size_t line = 0;
    std::string message;
    bool operator==(const Finding&) const = default;
};

// A project as a build would compile it, and where its parts were written down.
struct LintInput {
    Project project;                            // with the command line's options applied
    std::vector<std::size_t> entryLines;        // the line of each list entry; 0 where unknown
    std::vector<std::size_t> groupNumberLines;  // the line of each group-number table entry read
    bool settingsBlock = false;                 // the settings come from a settings block
    std::array<const char*, kSettingCount> settingOptions{}; // the option that gave a setting, if one did
    std::vector<PositionRange> checkMarks;      // --check's, or else those the DefList saved
    std::size_t checkMarksLine = 0;             // the DefList's line of its marks; 0 for --check
    std::vector<std::pair<std::size_t, std::string>> notes;      // the reader's notes, at their lines
    PlannedOutput output = PlannedOutput::File;
};

// What a DefList says of where its parts were written down: each entry's line, the group-number
// lines, whether a settings block gave the settings, the check marks it saved (with their line)
// and the reader's notes. `project` is taken as given (options already applied); the caller
// replaces what its own options override (marks given with the build, the option behind a setting,
// the planned output).
LintInput lintInputFromDefList(const Project& project, const DefListContent& content);

// The DefList reader's error as an error finding at its line; the message without the
// "NAME: line N: " the reader puts before it (`name`: the DefList as the reader named it).
Finding defListErrorFinding(const DefListError& error, const std::string& name);

// Everything wrong with the project, in line order (the project as a whole first): what planBuild
// refuses, frame files that are missing or unreadable, raw frames that are not 32 x 32; and as
// warnings the reader's notes, group-marker numbers the creature type replaces, check marks that
// do nothing, frames of one DEF with the same name from different files, frame names holding "_"
// for a character Windows-1250 cannot hold, runs of an RLE bitmap cut at the end of their row
// (once per file; a damaged stream is an error), and frames whose size
// differs from the first frame's without a canvas size; and as errors, with the palette check on,
// the frames it stops the build at (paletteCheckStops). Frame files are read up to their headers,
// RLE bitmaps whole.
std::vector<Finding> lintProject(const LintInput& input);

// The frame entries whose file does not exist, as errors at their lines (part of lintProject;
// a build checks them up front to name the line).
std::vector<Finding> missingFrameFiles(const LintInput& input);

// Where a setting that a finding is about was given: "--size: " or nothing (then the finding's
// line is the settings block's line of that setting, or 0 without a block).
std::pair<std::size_t, std::string> settingPlace(const LintInput& input, Setting setting);

} // namespace spritel
