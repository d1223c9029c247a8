/*
 * Keeps top-level windows, frame included, within a screen's free area. The functions taking a
 * QWidget find that area and the frame margins, then either shrink the area by the margins to get
 * a size limit or grow the window by them to get a frame rectangle. movedInto and besideWithin do
 * the position arithmetic on plain rectangles, without asking for a screen or window.
 */
#include "ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace spritel::ui {

namespace {

// The frame the window manager puts around `window`: known once the window is shown, guessed
// from the style's title bar before that.
QMargins frameMargins(const QWidget& window)
{
    // A visible window whose two rectangles are still equal has no known frame yet, so it gets the
    // guess too.
    if (window.isVisible() && window.frameGeometry() != window.geometry()) {
        const QRect frame = window.frameGeometry();
        const QRect inner = window.geometry();
        return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                frame.bottom() - inner.bottom()};
    }
    const int border = 4;
    return {border, window.style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border};
}

QRect availableAt(const QPoint& point)
{
    const QScreen* screen = QGuiApplication::screenAt(point);
    // A point outside all screens falls back to the primary one; without that the result is an
    // empty rectangle, which callers test for.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

QRect movedInto(const QRect& frame, const QRect& available)
{
    QRect placed = frame;
    // QRect::right() is left + width - 1, hence the + 1: with columns 0 to 1919 and a width of
    // 400, left is at most 1520. A width of 2000 gives -80, which the outer max raises to 0.
    placed.moveLeft(std::max(available.left(), std::min(frame.left(), available.right() - frame.width() + 1)));
    placed.moveTop(std::max(available.top(), std::min(frame.top(), available.bottom() - frame.height() + 1)));
    return placed;
}

QRect besideWithin(const QRect& anchor, const QSize& size, const QRect& available)
{
    QRect placed(QPoint(anchor.right() + 1, anchor.top()), size);
    const int roomRight = available.right() - anchor.right();
    const int roomLeft = anchor.left() - available.left();
    // With free columns 0 to 1919 and an anchor on 1000 to 1799, 120 columns remain right and 1000
    // left, so a width of 500 goes to 500 to 999.
    if (size.width() > roomRight && roomLeft > roomRight)
        placed.moveRight(anchor.left() - 1);
    return movedInto(placed, available);
}

void placeOnScreen(QWidget& window, const QPoint& wanted)
{
    const QRect available = availableAt(wanted);
    const QMargins margins = frameMargins(window);
    const QRect frame(wanted, window.size().grownBy(margins));
    window.move(available.isEmpty() ? wanted : movedInto(frame, available).topLeft());
}

QSize roomOnScreen(const QWidget& window, const QPoint& point)
{
    const QRect available = availableAt(point);
    if (available.isEmpty())
        return {};
    return available.size().shrunkBy(frameMargins(window));
}

void fitOnScreen(QWidget& window)
{
    const QRect available = availableAt(window.frameGeometry().center());
    if (available.isEmpty())
        return;
    const QMargins margins = frameMargins(window);
    // boundedTo only ever reduces, so a smaller window keeps its size.
    window.resize(window.size().boundedTo(available.size().shrunkBy(margins)));
}

void placeBeside(QWidget& window, const QWidget& anchor)
{
    const QScreen* screen = anchor.screen();
    if (!screen)
        return;
    const QSize frame = window.size().grownBy(frameMargins(window));
    // geometry() leaves out the frame, so the margins are added to keep the two frames from
    // overlapping.
    QRect anchorFrame = anchor.geometry().marginsAdded(frameMargins(anchor));
    window.move(besideWithin(anchorFrame, frame, screen->availableGeometry()).topLeft());
}

} // namespace spritel::ui
