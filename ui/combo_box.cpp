#include "ui/combo_box.h"

#include "core/type_items.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalBlocker>

namespace spritel::ui {

ComboBox::ComboBox(const QString& designText, const QStringList& items, QWidget* parent)
    : QComboBox(parent), designText_(designText)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // typed text stays as typed
    addItems(items);
    // The drop-down list is wide enough for the longest item, even where the box is narrower.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 24);
    selectByCode(kNoItemChosen);
    connect(this, &QComboBox::activated, this, &ComboBox::userChanged);
    connect(lineEdit(), &QLineEdit::textEdited, this, &ComboBox::onTextEdited);
}

void ComboBox::selectByCode(int index)
{
    const QSignalBlocker blocker(this);
    if (index < 0 || index >= count()) {
        setCurrentIndex(-1);
        setEditText(designText_);
    } else {
        setCurrentIndex(index);
    }
    lineEdit()->setCursorPosition(0); // a long item shows its beginning
}

void ComboBox::onTextEdited(const QString& text)
{
    const int match = findText(text, Qt::MatchExactly);
    if (match != currentIndex()) {
        const int cursor = lineEdit()->cursorPosition();
        {
            const QSignalBlocker blocker(this);
            setCurrentIndex(match);
            setEditText(text);
        }
        lineEdit()->setCursorPosition(cursor);
    }
    emit userChanged();
}

} // namespace spritel::ui
