// The DEF viewer's keys, "Zapisz GIF..." and "Otwórz...", and its error box for DEF files.
#include "ui/def_viewer.h"

#include "core/error.h"
#include "core/file_io.h"
#include "preview/group_animation.h"
#include "ui/polish_counts.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTreeWidget>

namespace spritel::ui {

// Sets up the two dialogs that saveGifClick and openClick pass to execute, then binds the keys
// from one table. keepCurrentDir is not touched here; with its default of true a confirm leaves
// the current directory alone.
void DefViewer::createActions()
{
    GifDialog.name = QStringLiteral("GifDialog");
    GifDialog.mode = FileDialog::Mode::Save;
    GifDialog.fileName = QStringLiteral("*.gif");
    GifDialog.filter = QStringLiteral("Animacje GIF (*.gif)|*.gif");
    OpenDialog.name = QStringLiteral("DefOpenDialog");
    OpenDialog.fileName = QStringLiteral("*.def");
    OpenDialog.filter = QStringLiteral("Pliki DEF (*.def)|*.def|Wszystkie pliki (*.*)|*.*");

    // The keys act anywhere in the window; a spin box being edited keeps its own arrows.
    const std::pair<QKeySequence, std::function<void()>> keys[] = {
        {QKeySequence(Qt::Key_Space), [this] { setPlaying(!isPlaying()); }},
        {QKeySequence(Qt::Key_Left), [this] { showPreviousFrame(); }},
        {QKeySequence(Qt::Key_Right), [this] { showNextFrame(); }},
        {QKeySequence(Qt::Key_Home), [this] { showFirstFrame(); }},
        {QKeySequence(Qt::Key_End), [this] { showLastFrame(); }},
        {QKeySequence(Qt::Key_Plus), [this] { zoomBy(1); }},
        {QKeySequence(Qt::Key_Equal), [this] { zoomBy(1); }}, // + without Shift
        {QKeySequence(Qt::Key_Minus), [this] { zoomBy(-1); }},
    };
    // The table is gone when this function returns, so connect keeps its own copy of each action.
    // The viewer is both parent and context: shortcut and connection end with it, and no action
    // outlives the captured this.
    for (const auto& [key, action] : keys) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    }
}

void DefViewer::showFirstFrame()
{
    selectFrame(0);
}

void DefViewer::showLastFrame()
{
    // Rows count from 0: 12 frames give row 11, an empty list gives -1.
    selectFrame(frameList->topLevelItemCount() - 1);
}

void DefViewer::zoomBy(int steps)
{
    zoomBox->setValue(zoomBox->value() + steps); // the box keeps it within 1..8
}

void DefViewer::saveGifClick()
{
    // An index into groups, not the group.number shown in the message; a negative one ends the
    // save before any dialog opens.
    const int g = currentGroup();
    if (!def_ || g < 0)
        return;
    const std::optional<QStringList> chosen = execute(GifDialog, dialogs_);
    if (!chosen || chosen->isEmpty())
        return;
    const DefGroupInfo& group = def()->groups[static_cast<std::size_t>(g)];
    try {
        const std::size_t frames =
            writeGroupAnimation(*def_, pathFromText(path_.toStdString()), group, speedBox->value(),
                                pathFromText(chosen->first().toStdString()), QFileInfo(path_).fileName().toStdString());
        // The path goes in last, so a "%1" inside it is not taken for a placeholder by a later
        // arg(). 22 frames read "22 klatki", 12 read "12 klatek".
        dialogs_.message(QStringLiteral("Zapisano grupę %1 (%2, %3 klatek/s):\n%4")
                             .arg(group.number)
                             .arg(polishCount(frames, "klatka", "klatki", "klatek"))
                             .arg(speedBox->value())
                             .arg(chosen->first()),
                         QStringLiteral("Zapisz GIF"));
    } catch (const std::exception&) {
        showDefFileError(path_, QString());
    }
}

void DefViewer::openClick()
{
    // Playing stops only after a confirm and before the new file loads; a cancel leaves the
    // animation as it was.
    if (const std::optional<QStringList> chosen = execute(OpenDialog, dialogs_); chosen && !chosen->isEmpty()) {
        setPlaying(false);
        openFile(chosen->first());
    }
}

// Call this only from a catch block: the bare throw raises the exception being handled again, so
// that its type picks the text, and without one it would end the program. DecodeError is caught
// first because its text adds the byte offset.
void DefViewer::showDefFileError(const QString& path, const QString& after)
{
    const QString name = QFileInfo(path).fileName();
    QString text;
    try {
        throw;
    } catch (const DecodeError& e) {
        text = QStringLiteral("%1: błąd w bajcie %2: %3")
                   .arg(name)
                   .arg(static_cast<qulonglong>(e.offset()))
                   .arg(QString::fromStdString(e.what()));
    } catch (const std::exception& e) {
        text = QStringLiteral("Nie można otworzyć pliku DEF: %1").arg(QString::fromStdString(e.what()));
    }
    dialogs_.error(after.isEmpty() ? text : text + QLatin1Char('\n') + after);
}

} // namespace spritel::ui
