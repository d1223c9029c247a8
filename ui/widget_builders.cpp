/*
 * Creates child controls at fixed pixel positions and restyles existing ones. The edit, button,
 * checkBox and panel builders pass a new control through placed, which names it and sets its
 * rectangle; label does its own naming and moving because its size comes from the text. A non-null
 * parent owns the new control and deletes it.
 */
#include "ui/widget_builders.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace spritel::ui {

void setBold(QWidget* widget, bool italic)
{
    QFont font = widget->font();
    font.setBold(true);
    // Written in both cases, so the default false also clears an italic set earlier.
    font.setItalic(italic);
    widget->setFont(font);
}

void setTextColour(QWidget* widget, QColor colour)
{
    QPalette palette = widget->palette();
    // Buttons draw their caption with ButtonText, labels with WindowText; setting both serves
    // either kind.
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void setNarrow(QWidget* widget)
{
    QFont font = widget->font();
    // A percentage of the normal character width.
    font.setStretch(80);
    widget->setFont(font);
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, bool bold)
{
    auto* widget = new QLabel(text, parent);
    widget->setObjectName(QString::fromLatin1(name));
    // Must precede adjustSize, which measures the text in the current font; bold text is usually
    // wider and would be cut off.
    if (bold)
        setBold(widget);
    widget->move(left, top);
    widget->adjustSize();
    return widget;
}

QLineEdit* edit(QWidget* parent, const char* name, const QString& text, int left, int top, int width)
{
    return placed(new QLineEdit(text, parent), name, left, top, width, 21);
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height)
{
    return placed(new QPushButton(text, parent), name, left, top, width, height);
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height)
{
    return placed(new QCheckBox(text, parent), name, left, top, width, height);
}

QFrame* panel(QWidget* parent, const char* name, int left, int top, int width, int height, bool sunken)
{
    auto* frame = placed(new QFrame(parent), name, left, top, width, height);
    frame->setFrameStyle(QFrame::Panel | (sunken ? QFrame::Sunken : QFrame::Raised));
    return frame;
}

} // namespace spritel::ui
