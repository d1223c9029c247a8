/*
 * Keeps dialog folders and recent DefLists in a QSettings store. restoreFolder changes a dialog's
 * file name before it is shown, and rememberFolder reads that name back after a confirm. Without a
 * store the methods do nothing or return an empty list.
 */
#include "ui/remembered_places.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace spritel::ui {

namespace {

const QString kRecentKey = QStringLiteral("recentProjects");

QString folderKey(const FileDialog& dialog)
{
    // The dialog's name is the key, so dialogs sharing a name share a folder.
    return QStringLiteral("dialogFolders/") + dialog.name;
}

} // namespace

RememberedPlaces::RememberedPlaces() = default;
RememberedPlaces::RememberedPlaces(std::unique_ptr<QSettings> store) : store_(std::move(store)) {}
// Defined here because the header only declares QSettings, and unique_ptr needs the full type to
// delete it.
RememberedPlaces::~RememberedPlaces() = default;
RememberedPlaces::RememberedPlaces(RememberedPlaces&&) noexcept = default;
RememberedPlaces& RememberedPlaces::operator=(RememberedPlaces&&) noexcept = default;

void RememberedPlaces::restoreFolder(FileDialog& dialog) const
{
    if (!store_)
        return;
    const QString folder = store_->value(folderKey(dialog)).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    dialog.fileName = QDir(folder).filePath(QFileInfo(dialog.fileName).fileName());
}

void RememberedPlaces::rememberFolder(const FileDialog& dialog)
{
    if (!store_ || dialog.fileName.isEmpty())
        return;
    const QFileInfo chosen(dialog.fileName);
    // A folder dialog's answer is the folder itself.
    store_->setValue(folderKey(dialog), dialog.mode == FileDialog::Mode::Folder ? chosen.absoluteFilePath()
                                                                                : chosen.absolutePath());
}

QStringList RememberedPlaces::recentProjects() const
{
    if (!store_)
        return {};
    QStringList existing;
    // Missing files are only left out of the result; they stay stored and still count towards
    // kRecentProjects.
    for (const QString& path : store_->value(kRecentKey).toStringList())
        if (QFileInfo(path).isFile())
            existing.append(path);
    return existing;
}

void RememberedPlaces::addRecentProject(const QString& path)
{
    if (!store_)
        return;
    const QString full = QFileInfo(path).absoluteFilePath();
    QStringList recent = store_->value(kRecentKey).toStringList();
    // Removing first moves a known path to the front instead of listing it twice: A, B, C with C
    // added gives C, A, B.
    recent.removeAll(full);
    recent.prepend(full);
    while (recent.size() > kRecentProjects)
        recent.removeLast();
    store_->setValue(kRecentKey, recent);
}

void RememberedPlaces::clearRecentProjects()
{
    if (store_)
        store_->remove(kRecentKey);
}

} // namespace spritel::ui
