// How the main window opens DEF viewers: Ctrl+D with a file dialog, or a .def file dropped on it.
#include "ui/back2.h"

#include "ui/def_viewer.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QMimeData>
#include <QShortcut>
#include <QUrl>

namespace spritel::ui {

void TForm1::createDefViewerOpening()
{
    DefDialog.name = QStringLiteral("DefDialog");
    DefDialog.fileName = QStringLiteral("*.def");
    DefDialog.filter = QStringLiteral("Pliki DEF (*.def)|*.def|Wszystkie pliki (*.*)|*.*");
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), this);
    shortcut->setObjectName(QStringLiteral("OpenDefShortcut"));
    shortcut->setWhatsThis(QStringLiteral("Otwórz DEF"));
    connect(shortcut, &QShortcut::activated, this, [this] { OpenDefShortcut(); });
    // Drops change nothing of the window's look: only a .def file is taken.
    setAcceptDrops(true);
}

void TForm1::OpenDefShortcut()
{
    runHandler([this] {
        if (const auto files = execute(DefDialog, dialogs_))
            openDefViewer(files->first());
    });
}

DefViewer* TForm1::openDefViewer(const QString& path)
{
    std::unique_ptr<DefViewer> viewer = defViewerFactory(*this);
    if (!viewer->openFile(path))
        return nullptr;
    DefViewer* shown = viewer.release();
    shown->setParent(this, Qt::Window);
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->show();
    return shown;
}

QList<DefViewer*> TForm1::defViewers() const
{
    return findChildren<DefViewer*>(Qt::FindDirectChildrenOnly);
}

QString TForm1::droppedDefFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().first();
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    return QFileInfo(path).suffix().compare(QStringLiteral("def"), Qt::CaseInsensitive) == 0 ? path : QString();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedDefFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QString path = droppedDefFile(event->mimeData());
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    openDefViewer(path);
}

} // namespace spritel::ui
