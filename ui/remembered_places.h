#pragma once

#include "ui/dialogs.h"

#include <QStringList>

#include <memory>

class QSettings;

namespace spritel::ui {

// What the main window remembers from one run to the next: the folder each file dialog was last
// confirmed in, and the DefLists loaded or saved last. Without a store nothing is remembered.
class RememberedPlaces {
public:
    static constexpr int kRecentProjects = 8;

    RememberedPlaces();
    explicit RememberedPlaces(std::unique_ptr<QSettings> store);
    ~RememberedPlaces();
    RememberedPlaces(RememberedPlaces&&) noexcept;
    RememberedPlaces& operator=(RememberedPlaces&&) noexcept;

    // Opens `dialog` in the folder it was last confirmed in, when that folder still exists.
    void restoreFolder(FileDialog& dialog) const;
    // After a confirm: the folder of the dialog's chosen file.
    void rememberFolder(const FileDialog& dialog);

    // The DefLists, newest first, that still exist.
    QStringList recentProjects() const;
    void addRecentProject(const QString& path);
    void clearRecentProjects();

private:
    std::unique_ptr<QSettings> store_;
};

} // namespace spritel::ui
