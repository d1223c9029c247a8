#pragma once

#include <QComboBox>

namespace spritel::ui {

// A drop-down combo box with editable text that shows its design-time text until an item is
// chosen. Typing makes the chosen item none (unless the text is exactly an item's), so a build
// sees "no item chosen" after the user typed. `userChanged` fires only for the user's own
// choices and typing; a selection made by code runs nothing.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    ComboBox(const QString& designText, const QStringList& items, QWidget* parent);

    // Selects item `index` without running any handler; -1 (or an index past the items) chooses
    // none and shows the design-time text again.
    void selectByCode(int index);

    const QString& designText() const { return designText_; }

signals:
    void userChanged();

private:
    void onTextEdited(const QString& text);

    QString designText_;
};

} // namespace spritel::ui
