#pragma once

#include <QListWidget>

namespace spritel::ui {

// A list with a check box on every row, rows 13 pixels high and at most one selected row.
// Changes made through setRow/setSelectedRow run no handler; the user's own actions come out as
// `userSelected` (a row chosen by mouse or keyboard), `userToggled` (a mark clicked or toggled
// with the space bar) and `keyDown` (before the list handles the key itself).
class CheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CheckListBox(QWidget* parent);

    // The selected row, -1 when none.
    int selectedRow() const;
    void setSelectedRow(int row);

    // Replaces every row by code: texts, marks and the selection.
    void setRows(const QStringList& texts, const QList<bool>& checked, int selected);

    // A short text drawn at the right end of a row, over its own text (a separator's group
    // number): shown only, never part of the row's text. Empty removes it.
    void setRowNote(int row, const QString& note);
    QString rowNote(int row) const;

signals:
    void userSelected();
    void userToggled(int row, bool checked);
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace spritel::ui
