#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace spritel::ui {

// `frame` moved into `available` as far as it fits; when it is larger, its left and top edges
// stay on the screen (the title bar and the first controls are what the user needs).
QRect movedInto(const QRect& frame, const QRect& available);

// Where a window of `size` goes beside `anchor`: to its right, top edges level, or to its left
// when it does not fit on the right and there is more room there; in any case moved into
// `available` (the screen's free area) as far as it fits.
QRect besideWithin(const QRect& anchor, const QSize& size, const QRect& available);

// Moves `window` to `wanted` (its frame's top-left corner) on the screen that holds that point,
// or into that screen's free area where it does not fit there.
void placeOnScreen(QWidget& window, const QPoint& wanted);

// The largest size `window` may have so that its frame fits the free area of the screen that
// holds `point`; an empty size when no screen is known.
QSize roomOnScreen(const QWidget& window, const QPoint& point);

// Makes `window` at most as large as the free area of its screen, frame included.
void fitOnScreen(QWidget& window);

// Moves `window` beside `anchor` on the anchor's screen.
void placeBeside(QWidget& window, const QWidget& anchor);

} // namespace spritel::ui
