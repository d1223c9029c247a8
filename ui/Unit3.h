#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QShowEvent;

namespace spritel::ui {

class Dialogs;

// The help window: on the left a picture of the main window with red numerals on its controls,
// on the right a read-only text whose numbered paragraphs explain them. Made hidden at start-up,
// shown beside the main window without blocking it, hidden again when closed.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    // `startDirectory` is the main window's start directory, where "help.txt" is looked for;
    // `dialogs` shows the message when that file cannot be read.
    TForm3(QString startDirectory, Dialogs& dialogs, QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    // Runs each time the window turns visible: a "help.txt" in the start directory replaces the
    // text. A file that is there but cannot be read is reported and the text stays.
    void FormShow();

    // The memo's lines (none when it is empty).
    QStringList memoLines() const;
    void setMemoLines(const QStringList& lines);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString startDirectory_;
    Dialogs& dialogs_;
};

} // namespace spritel::ui
