#pragma once

#include <QIcon>

namespace spritel::ui {

// The program's icon at every size it comes in (16 to 256 pixels), for the windows' title bars.
QIcon applicationIcon();

} // namespace spritel::ui
