#pragma once

#include "core/settings.h"
#include "deflist/deflist.h"

#include <filesystem>
#include <optional>

namespace spritel::cli {

// A DefList project as the command line builds it.
struct Project {
    std::filesystem::path file;
    DefListKind kind = DefListKind::Plain;
    DefListContent content;

    // Relative frame entries and the settings block's DEF path are taken from here.
    std::filesystem::path folder() const { return file.parent_path(); }
    // The settings block's, or the window's start-up state for a file without one.
    BuildSettings settings() const { return content.settings.value_or(BuildSettings{}); }
};

// Reads and parses the whole file; the kind is detected unless given. Throws Error naming the
// file and line.
Project loadProject(const std::filesystem::path& file, std::optional<DefListKind> kind);

// Where the DEF goes without -o: the settings block's DEF path (line 3) taken from the project's
// folder, or for a file without settings block the project's path with ".def".
std::filesystem::path defaultOutput(const Project& project);

// Checks what a build will read of `settings` that has come from the project's settings block
// (anything given as an option is valid already) and throws Error naming the file and line:
// item numbers in range, a fixed canvas size of whole numbers >= 1, manual offsets that are whole
// numbers when the frame type uses them.
void checkProjectSettings(const BuildSettings& settings, const Project& project);

} // namespace spritel::cli
