#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace spritel::ui {

// One of the window's file dialogs: what it shows and what it remembers from one use to the next.
struct FileDialog {
    enum class Mode { Open, Save, Folder }; // Folder: an existing folder, chosen as the one file

    QString name;              // "OpenDialog1", ...
    Mode mode = Mode::Open;
    QString fileName;          // the name shown at opening; after a confirm the first chosen file
    QString filter;            // "shown name|pattern|shown name|pattern..."
    int filterIndex = 1;       // 1-based entry of `filter`; a confirm stores the entry chosen then
    bool multiSelect = false;
    bool keepCurrentDir = true; // false: a confirm moves the current directory to the file's folder
    bool createPrompt = false;  // a save name that does not exist yet is created only after asking

    // The filter as (shown name, pattern) pairs.
    QList<std::pair<QString, QString>> filterEntries() const;
};

// What the user confirmed in a file dialog: the chosen files (full paths, in the dialog's order)
// and the filter entry chosen at that moment.
struct FileDialogAnswer {
    QStringList files;
    int filterIndex = 1;
};

// Every dialog and message box of the windows goes through this, so that the handlers run the
// same way with the real dialogs and with scripted answers in tests.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Shows a file dialog; nullopt when the user cancels it.
    virtual std::optional<FileDialogAnswer> runFileDialog(const FileDialog& dialog) = 0;

    // A message box without an icon and with one OK button.
    virtual void message(const QString& text, const QString& caption) = 0;

    // A message box without an icon, with OK and Cancel; true only for OK.
    virtual bool question(const QString& text, const QString& caption) = 0;

    // The error box shown when a handler fails: the failure's message, nothing to choose.
    virtual void error(const QString& text) = 0;

    // A question with Tak and Nie; true only for Tak.
    virtual bool yesNo(const QString& text, const QString& caption) = 0;

    // Before unsaved changes would be lost: Zapisz, Nie zapisuj or Anuluj (also Escape and
    // closing the box).
    enum class SaveAnswer { Save, Discard, Cancel };
    virtual SaveAnswer askToSave(const QString& text, const QString& caption) = 0;
};

// What a confirm of `dialog` with `file` chosen leaves behind: the file name it remembers and,
// unless it keeps the current directory, the file's folder as the current directory.
void acceptFile(FileDialog& dialog, const QString& file);

// Shows `dialog` and keeps what it remembers: on a confirm its filter index and file name, and,
// unless it keeps the current directory, the chosen file's folder as the current directory.
// Returns the chosen files, or nullopt when cancelled (then nothing changes).
std::optional<QStringList> execute(FileDialog& dialog, Dialogs& dialogs);

} // namespace spritel::ui
