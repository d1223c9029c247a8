#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace spritel::ui {

// Where a window of `size` goes beside `anchor`: to its right, top edges level, or to its left
// when it does not fit on the right and there is more room there; in any case moved into
// `available` (the screen's free area) as far as it fits.
QRect besideWithin(const QRect& anchor, const QSize& size, const QRect& available);

// Moves `window` beside `anchor` on the anchor's screen.
void placeBeside(QWidget& window, const QWidget& anchor);

} // namespace spritel::ui
