#pragma once

#include "compile/project_lint.h"
#include "core/project.h"
#include "core/settings.h"
#include "deflist/deflist.h"
#include "ui/companion_windows.h"
#include "ui/def_viewer.h"
#include "ui/dialogs.h"
#include "ui/remembered_places.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QCloseEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QSettings;
class QProgressBar;
class QScrollArea;
class QTimer;
class QPushButton;

namespace spritel::ui {

class CheckListBox;
class ComboBox;

// The main window: the frame list, a preview of the selected frame and every setting of a build.
// The controls are the settings store; they keep their designer names as members and as object
// names, because the DefList load, the creature wizard and the tests set them by these names.
//
// Rules for changing controls from code (the wizard and the DefList load rely on them):
// - a check box changed by code runs its click handler only when its state really changes
//   (the handlers are bound to `toggled`; setCheckBox() is the helper);
// - a selection set by code in a combo box (ComboBox::selectByCode) or in ListBox1
//   (refreshListBox) runs no handler;
// - setting a text runs nothing.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(Dialogs& dialogs, QWidget* parent = nullptr);
    ~TForm1() override;

    // Controls, in the form's order (also the tab order).
    QProgressBar* Gauge1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QPushButton* Button1 = nullptr;
    ComboBox* ComboBox1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* Button4 = nullptr;
    ComboBox* ComboBox2 = nullptr;
    QPushButton* Button5 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label13 = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* CB2 = nullptr;
    CheckListBox* ListBox1 = nullptr;
    QCheckBox* CB3 = nullptr;
    QCheckBox* CB4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit4 = nullptr;
    ComboBox* ComboBox3 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QCheckBox* CB6 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QCheckBox* CB5 = nullptr;
    QPushButton* WizardButton = nullptr;
    QPushButton* help = nullptr;
    QPushButton* Button6 = nullptr;

    // The four file dialogs with what they remember between uses.
    FileDialog OpenDialog1;
    FileDialog SaveDialog1;
    FileDialog OpenDialog2;
    FileDialog SaveDialog2;
    // Asks for the palette that true-colour frames are mapped onto when no 8-bit frame gives one.
    FileDialog PaletteDialog;
    // Asks for a DEF file to show in a DEF viewer (Ctrl+D).
    FileDialog DefDialog;

    // Where the companion windows come from; replace to plug in other windows (tests do).
    std::function<std::unique_ptr<QDialog>(TForm1&)> wizardFactory = makeCreatureWizard;
    std::function<std::unique_ptr<QWidget>(TForm1&)> helpFactory = makeHelpWindow;
    std::function<std::unique_ptr<DefViewer>(TForm1&)> defViewerFactory = makeDefViewer;

    // Handlers, under the names of the events that run them. None of them throws: a failure
    // ends the handler and shows the error box (runHandler).
    void FormCreate();
    void ComboBox2Change();
    void ComboBox1Change();
    void CB4Click();
    void CB5Click();
    void CB6Click();
    void BitBtn2Click();
    void ListBox1Click();
    void ListBox1ClickCheck(int row);
    void ListBox1KeyDown(int key, Qt::KeyboardModifiers shift);
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void BitBtn1Click();
    void WizardButtonClick();
    void helpClick();
    // Ctrl+D, "Otwórz DEF": asks for a DEF file and shows it in a new DEF viewer.
    void OpenDefShortcut();

    // The frame list (entries, marks, selection, group-number table). After changing it, call
    // refreshListBox() and SeparatorRefresh() so the window shows it.
    FrameList& frameList() { return project_.frames; }
    const FrameList& frameList() const { return project_.frames; }

    // The project: the frame list, and the folder and DefList that relative paths are taken
    // from. Its settings are those of the last build or save: the controls hold the current ones.
    const Project& project() const { return project_; }

    // Shows the frame list in ListBox1: texts, marks and selection, running no handler.
    void refreshListBox();
    // Counts the separator entries and shows the count in Label8.
    void SeparatorRefresh();

    // Shows what the project holds besides its entries' texts: each separator's group number
    // (by the build's numbering rules, beside the row), entries whose file is missing (in red,
    // taken from the project's folder) and the lint's findings (counted on the resting gauge,
    // listed in its tooltip, each with its entry's position). refreshListBox() runs it; a
    // change of a setting runs it again shortly after.
    void showProjectFacts();
    const std::vector<Finding>& projectFindings() const { return findings_; }

    // Sets a check box from code; its click handler runs only when the state changes.
    static void setCheckBox(QCheckBox* box, bool checked);

    // Shows the width and height of the bitmap `entryText` names in Edit1 and Edit2 (a relative
    // entry is taken from the project's folder).
    // Throws Error when the file cannot be read.
    void showBitmapSize(const std::string& entryText);

    // Runs `body`; an exception ends it and its message is shown in the error box.
    void runHandler(const std::function<void()>& body);
    // Runs `body`; an exception it throws is thrown again as Error with `intro` (Polish, with %1
    // for the reader's own message) around its message, so the error box says what failed.
    static void introduceErrors(const QString& intro, const std::function<void()>& body);

    // The settings as the controls hold them, and the reverse as a DefList load applies them.
    BuildSettings settingsFromControls() const;
    void applySettings(const BuildSettings& settings);

    // Loads a DefList file (the work of Button4Click after its dialog), its kind recognised from
    // its text; its folder becomes the project's folder. A file with an error throws Error before anything changes; a first frame
    // whose size cannot be read throws after the project is loaded.
    void loadDefList(const QString& path);
    // Tells what the DefList reader took otherwise than the file wrote it (its encoding above all).
    void showLoadNotes(const DefListFile& file);

    // Opens a DefList as if the user chose it in the load dialog: the dialog remembers it, the
    // current directory moves to its folder, errors show the error box (drops, recent projects,
    // the command line).
    void openDefListFile(const QString& path);

    // Remembers the dialogs' folders and the last projects in `store` from now on, and takes
    // what it holds from earlier runs.
    void rememberBetweenRuns(std::unique_ptr<QSettings> store);
    // The menu of "Wczytaj DefListę"'s right button: the last projects, newest first, and an
    // item that forgets them. The caller owns it.
    QMenu* recentProjectsMenu();

    // The panel that holds the controls at their designed places, and the scroll area it sits in
    // (scroll bars only where the window had to be made smaller than the panel to fit the screen).
    QWidget* controlsPanel() const { return content_; }
    QScrollArea* controlsArea() const { return controlsArea_; }

    // The current directory when the window was created.
    const QString& startDirectory() const { return startDirectory_; }

    Dialogs& dialogs() { return dialogs_; }

    // Makes the help window (hidden) once; helpClick shows it.
    void createHelpWindow();
    QWidget* helpWindow() const { return helpWindow_.get(); }

    // Shows the DEF file `path` in a new DEF viewer window owned by this window and returns it.
    // A file that cannot be read or is damaged shows the error box and opens no window (nullptr).
    DefViewer* openDefViewer(const QString& path);
    // The DEF viewers open now, oldest first.
    QList<DefViewer*> defViewers() const;

    // What dropped data holds, as far as the main window takes it: one .def file (opens in a
    // DEF viewer), one .h3l DefList (loads as "Wczytaj DefListę" does), or pictures (.bmp, .pcx,
    // .png; inserted into the frame list as "DODAJ Plik" does when dropped on it).
    struct DroppedFiles {
        enum class Kind { None, DefFile, DefList, Pictures };
        Kind kind = Kind::None;
        QStringList files;
    };
    static DroppedFiles droppedFiles(const QMimeData* data);

    // Inserts `files` into the frame list as the add dialog's answer is inserted: relative to
    // the DefList's folder when the project has one.
    void addFrameFiles(const QStringList& files);

    // "Zapisz jako DefListę" after its dialog: asks before replacing an existing file, saves, and
    // the project then counts as saved. False when nothing was saved (an empty list, a cancel,
    // an error, which shows the error box).
    bool saveProject();

    // Whether the project differs from what was last loaded, saved or started with "Nowy" in
    // anything a DefList keeps (the frame list and the settings controls). An empty list has
    // nothing a save could keep.
    bool hasUnsavedChanges() const;
    // Before an action that would lose unsaved changes: asks whether to save them. True when the
    // action may go on (nothing unsaved, saved, or the user chose not to save).
    bool keepOrDiscardChanges();

    // The gauge as at start: 0, its percentage text and its tooltip (a new project, a failed build).
    void resetGauge();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void holdControls();
    void createControls();
    void describeControls();
    static const QString kGaugeToolTip;
    void createDefViewerOpening();
    bool takesDrop(const QMimeData* data, const QPoint& position) const;
    void connectHandlers();
    void setGauge(int value);
    std::optional<QStringList> ask(FileDialog& dialog);
    void showWrittenPath(const std::filesystem::path& output, const QString& mapping);
    void showStopped();
    bool choosePaletteIfNeeded();
    void showPreview();
    void afterDefListLoad();
    static void switchOffsetEdit(QLineEdit* edit);
    void showFindingsOnGauge();
    void watchProjectFacts();

    Dialogs& dialogs_;
    QWidget* content_ = nullptr;
    QScrollArea* controlsArea_ = nullptr;
    Project project_;
    QString startDirectory_;
    std::unique_ptr<QWidget> helpWindow_;
    RememberedPlaces places_;
    std::vector<Finding> findings_;
    QTimer* factsTimer_ = nullptr;
    bool building_ = false; // the build reads project_ on its own thread meanwhile

    // Unsaved changes (back2_unsaved.cpp): the project as last loaded or saved, and the title.
    void watchForChanges();
    QString projectState() const;
    void markUnchanged();
    void showChangedState();
    void showStatus(const QString& text);
    QString savedState_;
    bool previewFailureShown_ = false; // the status line holds why the preview is empty
};

} // namespace spritel::ui
