/*
 * Splits filter texts into pairs and runs a file dialog through the Dialogs interface, writing the
 * answer back into the FileDialog only after a confirm.
 */
#include "ui/dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace spritel::ui {

QList<std::pair<QString, QString>> FileDialog::filterEntries() const
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QList<std::pair<QString, QString>> entries;
    // A last name without a pattern is dropped: "A|*.a|B" gives one pair.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries.append({parts[i], parts[i + 1]});
    return entries;
}

void acceptFile(FileDialog& dialog, const QString& file)
{
    dialog.fileName = file;
    if (!dialog.keepCurrentDir)
        QDir::setCurrent(QFileInfo(file).absolutePath());
}

std::optional<QStringList> execute(FileDialog& dialog, Dialogs& dialogs)
{
    auto answer = dialogs.runFileDialog(dialog);
    // An answer without files counts as a cancel.
    if (!answer || answer->files.isEmpty())
        return std::nullopt;
    dialog.filterIndex = answer->filterIndex;
    acceptFile(dialog, answer->files.first());
    return answer->files;
}

} // namespace spritel::ui
