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
#include <QPushButton>
#include <QSettings>

namespace spritel::ui {

void TForm1::BitBtn1Click()
{
    runHandler([this] {
        if (project_.frames.empty())
            return;
        const auto files = ask(SaveDialog2);
        if (!files)
            return;
        project_.settings = settingsFromControls();
        saveDefList(project_, pathFromText(files->first().toStdString()));
        places_.addRecentProject(files->first());
        // Saved into another folder, relative paths now lead from there.
        Edit3->setText(QString::fromStdString(project_.settings.defPath));
        refreshListBox();
    });
}

void TForm1::Button4Click()
{
    runHandler([this] {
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
    // The whole file is read first: an error leaves the project as it was.
    const DefListFile file = readDefList(pathFromText(path.toStdString()));
    if (file.content.settings)
        applySettings(*file.content.settings);
    applyDefList(project_.frames, file.content);
    project_.file = file.path;
    places_.addRecentProject(path);
    project_.folder = file.path.parent_path();
    project_.colours = {}; // a palette chosen for the last project's true-colour frames
    refreshListBox();
    Label7->setText(QStringLiteral("0")); // the loaded list has no selection
    afterDefListLoad();
}

void TForm1::openDefListFile(const QString& path)
{
    runHandler([&] {
        acceptFile(OpenDialog2, QFileInfo(path).absoluteFilePath());
        places_.rememberFolder(OpenDialog2);
        loadDefList(path);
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
