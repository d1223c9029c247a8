// The viewer follows the file it shows: a build (in the window, on the command line, by any
// program) that writes the DEF again shows its new version where the user was looking.
#include "ui/def_viewer.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <exception>

namespace spritel::ui {

void DefViewer::watchShownFile()
{
    if (!watcher_) {
        watcher_ = new QFileSystemWatcher(this);
        reloadTimer_ = new QTimer(this);
        reloadTimer_->setSingleShot(true);
        reloadTimer_->setInterval(150);
        connect(reloadTimer_, &QTimer::timeout, this, [this] { reloadFile(); });
        connect(watcher_, &QFileSystemWatcher::fileChanged, reloadTimer_, qOverload<>(&QTimer::start));
        connect(watcher_, &QFileSystemWatcher::directoryChanged, reloadTimer_, qOverload<>(&QTimer::start));
    }
    const QFileInfo shown(path_);
    shownModified_ = shown.lastModified();
    shownSize_ = shown.size();
    // An atomic save renames a new file over the old one: the old one's watch ends with it, the
    // folder's goes on.
    const QStringList watched = watcher_->files() + watcher_->directories();
    if (!watched.isEmpty())
        watcher_->removePaths(watched);
    watcher_->addPaths({path_, shown.absolutePath()});
}

void DefViewer::reloadFile()
{
    if (path_.isEmpty())
        return;
    const QFileInfo now(path_);
    if (!now.exists())
        return; // moved away, or between the two steps of a save: the next change shows it
    if (now.lastModified() == shownModified_ && now.size() == shownSize_) {
        watchShownFile(); // another file of the folder changed
        return;
    }
    const int group = currentGroup();
    const int frame = currentFrame();
    const bool playing = isPlaying();
    try {
        showDefFile(readDefFile(path_), path_);
    } catch (const std::exception& e) {
        watchShownFile();
        summaryLabel->setText(QStringLiteral("%1 zmienił się na dysku, ale nowej wersji nie da się odczytać (%2); "
                                             "podgląd pokazuje poprzednią.")
                                  .arg(QFileInfo(path_).fileName(), QString::fromStdString(e.what())));
        return;
    }
    showGroups();
    if (group > 0)
        selectGroup(std::min(group, groupList->topLevelItemCount() - 1));
    if (frame > 0)
        selectFrame(std::min(frame, frameList->topLevelItemCount() - 1));
    setPlaying(playing);
}

} // namespace spritel::ui
