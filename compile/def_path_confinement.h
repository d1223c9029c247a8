#pragma once

#include "core/project.h"

namespace spritel {

// A DefList handed around with a project may name any DEF path; built without a DEF file chosen
// by the user, its DEF file must land inside the DefList's own folder. Throws SettingError for
// Setting::DefPath when the path is absolute, climbs above the folder, names the folder itself,
// or leads out of it through a symbolic link (a linked subfolder, or a link standing where the
// DEF file goes); the message
// says to choose the DEF file with -o. An empty DEF path is left to the build's own check.
void checkDefPathStaysInProjectFolder(const Project& project);

} // namespace spritel
