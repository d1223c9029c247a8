#pragma once

#include "ui/dialogs.h"

namespace spritel::ui {

// The dialogs on screen: Qt's own file dialog (the same on every desktop, so the options below
// behave alike everywhere) and plain message boxes, each over the active window.
class QtDialogs : public Dialogs {
public:
    std::optional<FileDialogAnswer> runFileDialog(const FileDialog& dialog) override;
    void message(const QString& text, const QString& caption) override;
    bool question(const QString& text, const QString& caption) override;
    void error(const QString& text) override;
    bool yesNo(const QString& text, const QString& caption) override;
    SaveAnswer askToSave(const QString& text, const QString& caption) override;
};

} // namespace spritel::ui
