#pragma once

#include <QColor>
#include <QString>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace spritel::ui {

// Small builders for controls placed by pixel with their designer names as object names.

template <typename Widget>
Widget* placed(Widget* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

void setBold(QWidget* widget, bool italic = false);
void setTextColour(QWidget* widget, QColor colour);
// A narrower face of the widget's font, for captions that fill their control.
void setNarrow(QWidget* widget);

// Labels size themselves to their text.
QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, bool bold = false);
QLineEdit* edit(QWidget* parent, const char* name, const QString& text, int left, int top, int width);
QPushButton* button(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height);
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height);
QFrame* panel(QWidget* parent, const char* name, int left, int top, int width, int height, bool sunken);

} // namespace spritel::ui
