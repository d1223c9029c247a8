// DefList files from the main window: saving the project and loading one into the controls.
#include "ui/back2.h"

#include "core/file_io.h"
#include "ui/check_list_box.h"
#include "ui/combo_box.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>

#include <filesystem>
#include <optional>
#include <system_error>

namespace spritel::ui {

void TForm1::BitBtn1Click()
{
    saveProject();
}

bool TForm1::saveProject()
{
    bool saved = false;
    runHandler([&] {
        if (project_.frames.empty())
            return;
        std::optional<QStringList> files;
        for (;;) {
            files = ask(SaveDialog2);
            if (!files)
                return;
            // The file the save would write, which may differ from the chosen name's extension.
            const auto target = defListSavePath(pathFromText(files->first().toStdString()));
            std::error_code error;
            if (!std::filesystem::exists(target, error))
                break;
            const QString shown = QDir::toNativeSeparators(QString::fromStdString(displayPath(target)));
            if (dialogs_.yesNo(QStringLiteral("Plik %1 już istnieje. Zastąpić go?").arg(shown),
                               QStringLiteral("Zapisz jako DefListę")))
                break;
            // Not this one: back to the dialog, which opens where it was left.
        }
        project_.settings = settingsFromControls();
        SavedDefList written;
        introduceErrors(QStringLiteral("Nie można zapisać DefListy: %1"),
                        [&] { written = saveDefList(project_, pathFromText(files->first().toStdString())); });
        if (!written.warning.empty())
            dialogs_.message(QStringLiteral("DefListę %1 zapisano w UTF-8, a nie w Windows-1250, w którym ją "
                                            "wczytano: nie każdą ścieżkę da się zapisać w Windows-1250.")
                                 .arg(QDir::toNativeSeparators(QString::fromStdString(displayPath(written.path)))),
                             QStringLiteral("Zapisz jako DefListę"));
        places_.addRecentProject(files->first());
        // Saved into another folder, relative paths now lead from there.
        Edit3->setText(QString::fromStdString(project_.settings.defPath));
        refreshListBox();
        markUnchanged();
        saved = true;
    });
    return saved;
}

void TForm1::Button4Click()
{
    runHandler([this] {
        if (!keepOrDiscardChanges())
            return;
        // The file's kind comes from its text, whichever file type the dialog showed, so that a
        // saved project never loads its settings lines as frames.
        if (const auto files = ask(OpenDialog2)) {
            loadDefList(files->first());
        } else {
            afterDefListLoad();
        }
    });
}

void TForm1::loadDefList(const QString& path)
{
    // The whole file is read first: an error leaves the project as it was. The file is named by
    // its full path from here on, so a later move of the current directory cannot change it.
    DefListFile file;
    introduceErrors(QStringLiteral("Nie można wczytać DefListy: %1"), [&] {
        file = readDefList(std::filesystem::absolute(pathFromText(path.toStdString())).lexically_normal());
    });
    if (file.content.settings)
        applySettings(*file.content.settings);
    applyDefList(project_.frames, file.content);
    project_.file = file.path;
    project_.fileEncoding = file.encoding;
    places_.addRecentProject(QString::fromStdString(displayPath(file.path)));
    project_.folder = file.path.parent_path();
    project_.colours = {}; // a palette chosen for the last project's true-colour frames
    // Nothing of the last project stays on show: its picture, its build's progress or written
    // file (the new list's findings then come to the gauge).
    Image1->clear();
    resetGauge();
    refreshListBox();
    Label7->setText(QStringLiteral("0")); // the loaded list has no selection
    try {
        afterDefListLoad();
    } catch (...) {
        markUnchanged(); // the project is loaded; only the size boxes could not be filled
        throw;
    }
    markUnchanged();
    showLoadNotes(file);
}

void TForm1::showLoadNotes(const DefListFile& file)
{
    // What the reader took more leniently than the file wrote it: the encoding in words of its
    // own, any other note as the reader gives it, with its line.
    QStringList lines;
    if (file.encoding == TextEncoding::Windows1250)
        lines.append(QStringLiteral("Plik nie jest tekstem UTF-8: wczytano go jako Windows-1250 i tak też zostanie "
                                    "zapisany."));
    for (const DefListNote& note : file.content.notes) {
        const QString text = QString::fromStdString(note.text);
        if (note.line > 0)
            lines.append(QStringLiteral("Wiersz %1: %2").arg(note.line).arg(text));
        else if (file.encoding != TextEncoding::Windows1250) // the file's one note of no line is its encoding
            lines.append(text);
    }
    if (lines.isEmpty())
        return;
    dialogs_.message(QStringLiteral("DefLista %1:\n%2")
                         .arg(QDir::toNativeSeparators(QString::fromStdString(displayPath(file.path))),
                              lines.join(QLatin1Char('\n'))),
                     QStringLiteral("Wczytaj DefListę"));
}

void TForm1::openDefListFile(const QString& path)
{
    // A relative path names a file from where the program was started: it is made absolute
    // before a save question or the dialogs move the current directory.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    runHandler([&] {
        if (!keepOrDiscardChanges())
            return;
        acceptFile(OpenDialog2, absolute);
        places_.rememberFolder(OpenDialog2);
        loadDefList(absolute);
    });
}

std::optional<QStringList> TForm1::ask(FileDialog& dialog)
{
    auto files = execute(dialog, dialogs_);
    if (files)
        places_.rememberFolder(dialog);
    return files;
}

void TForm1::rememberBetweenRuns(std::unique_ptr<QSettings> store)
{
    places_ = RememberedPlaces(std::move(store));
    for (FileDialog* dialog : {&OpenDialog1, &SaveDialog1, &OpenDialog2, &SaveDialog2, &PaletteDialog, &DefDialog})
        places_.restoreFolder(*dialog);
}

QMenu* TForm1::recentProjectsMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("RecentProjectsMenu"));
    const QStringList recent = places_.recentProjects();
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        // "&1 name  (folder)": a digit to choose it from the keyboard, the folder to tell apart.
        const QFileInfo file(path);
        const QString text = QStringLiteral("&%1 %2  (%3)")
                                 .arg(i + 1)
                                 .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()));
        QAction* action = menu->addAction(text);
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [this, path] { openDefListFile(path); });
    }
    if (recent.isEmpty())
        menu->addAction(QStringLiteral("Brak ostatnich projektów"))->setEnabled(false);
    menu->addSeparator();
    QAction* forget = menu->addAction(QStringLiteral("Wyczyść listę ostatnich projektów"));
    forget->setEnabled(!recent.isEmpty());
    connect(forget, &QAction::triggered, this, [this] { places_.clearRecentProjects(); });
    return menu;
}

// What follows every load, and a cancelled load dialog too.
void TForm1::afterDefListLoad()
{
    Edit3->setText(QStringLiteral("Temp.def"));
    SeparatorRefresh();
    // A fixed size from the file stays; otherwise the size boxes show the first frame's size.
    if (!project_.frames.empty() && !CB4->isChecked())
        showBitmapSize(project_.frames[0].text);
}

void TForm1::applySettings(const BuildSettings& settings)
{
    // In the file's order, as a load sets them: combo boxes by code (no change handler, so
    // ComboBox2 does not overwrite ComboBox1 and ComboBox3 keeps its enabled state), check boxes
    // with their click handlers when their state changes, texts as they are.
    ComboBox2->selectByCode(settings.frameType);
    ComboBox1->selectByCode(settings.defType);
    Edit3->setText(QString::fromStdString(settings.defPath));
    setCheckBox(CB2, settings.shadow);
    setCheckBox(CB3, settings.border);
    setCheckBox(CB4, settings.fixedSize);
    Edit1->setText(QString::fromStdString(settings.width));
    Edit2->setText(QString::fromStdString(settings.height));
    Edit4->setText(QString::fromStdString(settings.nameMask));
    ComboBox3->selectByCode(settings.creatureType);
    setCheckBox(CheckBox2, settings.paletteCheck);
    setCheckBox(CB5, settings.offsetXOn);
    setCheckBox(CB6, settings.offsetYOn);
    Edit5->setText(QString::fromStdString(settings.offsetX));
    Edit6->setText(QString::fromStdString(settings.offsetY));
}

} // namespace spritel::ui
