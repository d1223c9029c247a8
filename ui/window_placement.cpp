#include "ui/window_placement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace spritel::ui {

QRect besideWithin(const QRect& anchor, const QSize& size, const QRect& available)
{
    QRect placed(QPoint(anchor.right() + 1, anchor.top()), size);
    const int roomRight = available.right() - anchor.right();
    const int roomLeft = anchor.left() - available.left();
    if (size.width() > roomRight && roomLeft > roomRight)
        placed.moveRight(anchor.left() - 1);
    // Clamped: the left and top edges win when the window is larger than the screen.
    placed.moveLeft(std::max(available.left(), std::min(placed.left(), available.right() - size.width() + 1)));
    placed.moveTop(std::max(available.top(), std::min(placed.top(), available.bottom() - size.height() + 1)));
    return placed;
}

void placeBeside(QWidget& window, const QWidget& anchor)
{
    const QScreen* screen = anchor.screen();
    if (!screen)
        return;
    // The frame counts: title bars and borders must stay on the screen too.
    const QSize frame = window.frameGeometry().size().expandedTo(window.size());
    window.move(besideWithin(anchor.frameGeometry(), frame, screen->availableGeometry()).topLeft());
}

} // namespace spritel::ui
