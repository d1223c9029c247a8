/*
 * Puts the Dialogs interface on screen with Qt's widgets. Each call builds its box on the stack,
 * runs it with exec() and turns the result into a plain value, so nothing is kept between calls
 * and the caller waits for the answer. For a file dialog the FileDialog is only read: its filter
 * becomes Qt name filters, its file name the starting place, and the choice goes back in a
 * FileDialogAnswer, which execute() then stores.
 */
#include "ui/qt_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace spritel::ui {

namespace {

// Qt reads the patterns from the last bracket of a filter text (and matches them ignoring case):
// a shown name that already ends in its own pattern is used as it is.
QStringList qtNameFilters(const FileDialog& dialog)
{
    // One text for each filter entry, in the same order: runFileDialog turns positions in this
    // list into filterIndex and back.
    QStringList filters;
    for (const auto& [shown, pattern] : dialog.filterEntries()) {
        QString patterns = pattern;
        // Qt separates patterns by spaces, so "*.bmp;*.gif" becomes "*.bmp *.gif".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString bracket = QLatin1Char('(') + patterns + QLatin1Char(')');
        // "Animacje GIF (*.gif)" with "*.gif" stays as it is; "Obrazy" with "*.bmp" becomes
        // "Obrazy (*.bmp)".
        if (shown.endsWith(bracket, Qt::CaseInsensitive))
            filters.append(shown);
        else
            filters.append(shown + QLatin1Char(' ') + bracket);
    }
    return filters;
}

// Opens in the folder of the remembered file name, or in the current directory.
void placeAt(QFileDialog& box, const QString& fileName)
{
    const QFileInfo info(fileName);
    // A bare "*.gif" has no separator, so the box opens in the current directory with "*.gif" as
    // its file name.
    const bool hasFolder = fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'));
    box.setDirectory(hasFolder ? info.absolutePath() : QDir::currentPath());
    box.selectFile(hasFolder ? info.fileName() : fileName);
}

bool askToCreate(QWidget* parent, const QString& path)
{
    QMessageBox box(QMessageBox::NoIcon, QFileInfo(path).fileName(),
                    QStringLiteral("%1\nThis file does not exist.\nDo you want to create it?")
                        .arg(QDir::toNativeSeparators(path)),
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Closing the box without an answer counts as No.
    return box.exec() == QMessageBox::Yes;
}

} // namespace

std::optional<FileDialogAnswer> QtDialogs::runFileDialog(const FileDialog& dialog)
{
    QWidget* parent = QApplication::activeWindow();
    const QStringList filters = qtNameFilters(dialog);
    QString remembered = dialog.fileName;
    int filterIndex = dialog.filterIndex;

    // Each round uses a new box; remembered and filterIndex carry the user's last choice into it.
    // The loop ends with a cancel or an accepted file.
    for (;;) {
        QFileDialog box(parent);
        // Qt asks for this option to be set before the other properties of the box.
        box.setOption(QFileDialog::DontUseNativeDialog);
        box.setOption(QFileDialog::DontConfirmOverwrite);
        box.setNameFilters(filters);
        // filterIndex counts from 1; a value outside the list leaves the box's own choice of
        // filter.
        if (filterIndex >= 1 && filterIndex <= filters.size())
            box.selectNameFilter(filters[filterIndex - 1]);
        if (dialog.mode == FileDialog::Mode::Folder) {
            box.setAcceptMode(QFileDialog::AcceptOpen);
            box.setFileMode(QFileDialog::Directory);
            box.setOption(QFileDialog::ShowDirsOnly);
        } else if (dialog.mode == FileDialog::Mode::Save) {
            box.setAcceptMode(QFileDialog::AcceptSave);
            box.setFileMode(QFileDialog::AnyFile);
        } else {
            box.setAcceptMode(QFileDialog::AcceptOpen);
            box.setFileMode(dialog.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        }
        placeAt(box, remembered);
        if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
            return std::nullopt;

        FileDialogAnswer answer;
        answer.files = box.selectedFiles();
        // indexOf counts from 0 and gives -1 for an unknown text: the second filter becomes 2, an
        // unknown one 0, and then the index this round began with is kept. Of two equal filter
        // texts the first is reported.
        answer.filterIndex = static_cast<int>(filters.indexOf(box.selectedNameFilter())) + 1;
        if (answer.filterIndex < 1)
            answer.filterIndex = filterIndex;
        const QString& chosen = answer.files.first();
        // The question is asked only when createPrompt is set and the first chosen file does not
        // exist.
        if (!dialog.createPrompt || QFileInfo::exists(chosen) || askToCreate(parent, chosen))
            return answer;
        // The user does not want the new file: back to the dialog, where it was left.
        remembered = chosen;
        filterIndex = answer.filterIndex;
    }
}

void QtDialogs::message(const QString& text, const QString& caption)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool QtDialogs::question(const QString& text, const QString& caption)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                    QApplication::activeWindow());
    // Escape and closing the box count as Cancel, so they return false.
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void QtDialogs::error(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool QtDialogs::yesNo(const QString& text, const QString& caption)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    // Only the label changes; exec() still returns the standard button, which the comparison below
    // relies on.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Tak"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nie"));
    // Replacing a file is the answer that loses something: it is never the default.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

Dialogs::SaveAnswer QtDialogs::askToSave(const QString& text, const QString& caption)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    QApplication::activeWindow());
    box.button(QMessageBox::Save)->setText(QStringLiteral("&Zapisz"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("&Nie zapisuj"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Anuluj"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // Only an explicit Save or Discard is passed on; any other result keeps the unsaved changes.
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    default:
        return SaveAnswer::Cancel;
    }
}

} // namespace spritel::ui
