#pragma once

#include <QString>

namespace spritel::ui::test {

// The DEF the viewer's tests open, built into `folder` as test.def (its path returned): two groups
// of 8 x 6 frames, a1 a2 a3 (the first group numbered 3) and b1 b2, their bitmaps beside it with
// palettes of different shifts so that a group's GIF has colours of its own.
QString writeTwoGroupDef(const QString& folder);

} // namespace spritel::ui::test
