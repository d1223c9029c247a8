#pragma once

#include "ui/back2.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;

namespace spritel::ui::test {

// A stand-in for the creature wizard that only counts how often it was shown (the real one
// empties the list and waits for the user).
class CountingWizard : public QDialog {
public:
    CountingWizard(QWidget* parent, int& shown) : QDialog(parent), shown_(shown) {}
    int exec() override
    {
        ++shown_;
        return QDialog::Rejected;
    }

private:
    int& shown_;
};

// An 8-bit BMP of `width` x `height` in `folder`: a transparent top row and left column, then a
// pattern of indices 1..7; palette entry i is grey (i / 2 + paletteShift, capped at 255), so
// palettes of different shifts differ far more than the palette check's tolerance.
QString writeBmp(const QString& folder, const QString& name, int width, int height, int paletteShift = 0);

QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& data);

// DefList text: `lines` each ended by CR LF.
QByteArray crlfLines(const QStringList& lines);

// Files dragged from a file manager and dropped on ListBox1; true when the window took them.
bool dropOnList(TForm1& form, const QStringList& files);

// The frame list as the window holds it and as ListBox1 shows it.
QStringList entryTexts(const TForm1& form);
QStringList rowTexts(const TForm1& form);
QList<bool> rowMarks(const TForm1& form);

// What the user's choice of an item in a combo box's drop-down list does.
void choose(QComboBox* box, int index);

// Mouse clicks on a row of ListBox1: on its text (selects it) or on its check box.
void clickRow(TForm1& form, int row);
void clickMark(TForm1& form, int row);

// Puts the current directory back at the end of a test (the DefList dialogs move it).
class CurrentDirectoryGuard {
public:
    CurrentDirectoryGuard();
    ~CurrentDirectoryGuard();
    CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
    CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

private:
    QString saved_;
};

inline const QString kSeparator = QString::fromStdString(kSeparatorText);

} // namespace spritel::ui::test
