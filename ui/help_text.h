#pragma once

#include <QStringList>

namespace spritel::ui {

// The help window's own text, shown until a "help.txt" replaces it: 47 lines, one numbered
// paragraph per control of the help picture, each followed by an empty line; sub-items start
// with a tab.
QStringList builtInHelpLines();

} // namespace spritel::ui
