// Unsaved work in the main window: the project as it was last loaded, saved or started anew, the
// mark in the title while the project differs from it, and the question before it is lost.
#include "ui/back2.h"

#include "core/error.h"
#include "ui/combo_box.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>

namespace spritel::ui {

namespace {

const QString kTitle = QStringLiteral("Spritel Ver 8.5 User Edition - polskie tłumaczenie Orvane");

} // namespace

void TForm1::watchForChanges()
{
    // Every control whose value a DefList keeps; a change made by code counts as well (the
    // creature wizard), and a load or save takes its new state as the saved one.
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        connect(edit, &QLineEdit::textChanged, this, &TForm1::showChangedState);
    for (QCheckBox* box : {CB2, CB3, CB4, CB5, CB6, CheckBox2})
        connect(box, &QCheckBox::toggled, this, &TForm1::showChangedState);
    for (ComboBox* box : {ComboBox1, ComboBox2, ComboBox3}) {
        connect(box, &QComboBox::currentTextChanged, this, &TForm1::showChangedState);
        // After the user's choice has run its handler, which selects in other boxes by code.
        connect(box, &ComboBox::userChanged, this, &TForm1::showChangedState);
    }
    markUnchanged();
}

// What a save would keep, as the DefList's text (check marks included): the same text means
// nothing to save.
QString TForm1::projectState() const
{
    try {
        return QString::fromStdString(formatDefList(project_.frames, settingsFromControls()));
    } catch (const Error&) {
        // A text a DefList cannot hold (a line break) cannot match a saved state either.
        QString state = QStringLiteral("unsavable");
        for (const auto& entry : project_.frames.entries())
            state += QLatin1Char('\n') + QString::fromStdString(entry.text);
        return state;
    }
}

bool TForm1::hasUnsavedChanges() const
{
    return !project_.frames.empty() && projectState() != savedState_;
}

void TForm1::markUnchanged()
{
    savedState_ = projectState();
    showChangedState();
}

void TForm1::showChangedState()
{
    // "name.h3l* - program", the desktop's sign of unsaved changes; the program's own title alone
    // while there is neither a DefList nor anything to save.
    if (building_)
        return; // the build's thread reads the project; the build's end shows the list again
    const bool changed = hasUnsavedChanges();
    QString name;
    if (!project_.file.empty())
        name = QFileInfo(QString::fromStdString(displayPath(project_.file))).fileName();
    else if (changed)
        name = QStringLiteral("Bez nazwy");
    setWindowTitle(name.isEmpty() ? kTitle : name + (changed ? QStringLiteral("*") : QString()) + QStringLiteral(" - ") + kTitle);
}

bool TForm1::keepOrDiscardChanges()
{
    if (!hasUnsavedChanges())
        return true;
    const QString name = project_.file.empty() ? QStringLiteral("Bez nazwy")
                                               : QFileInfo(QString::fromStdString(displayPath(project_.file))).fileName();
    switch (dialogs_.askToSave(QStringLiteral("Projekt %1 ma niezapisane zmiany.\nZapisać zmiany?").arg(name),
                               QStringLiteral("Niezapisane zmiany"))) {
    case Dialogs::SaveAnswer::Save:
        return saveProject(); // a cancelled or failed save keeps the changes and the window
    case Dialogs::SaveAnswer::Discard:
        return true;
    case Dialogs::SaveAnswer::Cancel:
        break;
    }
    return false;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (keepOrDiscardChanges())
        event->accept();
    else
        event->ignore();
}

void TForm1::showStatus(const QString& text)
{
    // The gauge's text is the window's status line between builds, shortened in the middle when
    // it does not fit, in full in the tooltip.
    previewFailureShown_ = false;
    Gauge1->setValue(0);
    const int room = Gauge1->contentsRect().width() - 8;
    Gauge1->setFormat(Gauge1->fontMetrics().elidedText(text, Qt::ElideMiddle, room));
    Gauge1->setToolTip(text);
}

} // namespace spritel::ui
