// Files dropped on the main window: a DEF file opens in a viewer, a DefList loads, pictures
// dropped on the frame list are inserted. The window's look does not change.
#include "ui/back2.h"

#include "ui/check_list_box.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace spritel::ui {

namespace {

bool hasSuffix(const QString& path, std::initializer_list<const char*> suffixes)
{
    const QString suffix = QFileInfo(path).suffix();
    for (const char* wanted : suffixes)
        if (suffix.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

TForm1::DroppedFiles TForm1::droppedFiles(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    QStringList files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        files.append(url.toLocalFile());
    }
    using Kind = DroppedFiles::Kind;
    if (files.size() == 1 && hasSuffix(files.first(), {"def"}))
        return {Kind::DefFile, files};
    if (files.size() == 1 && hasSuffix(files.first(), {"h3l"}))
        return {Kind::DefList, files};
    for (const QString& file : files)
        if (!hasSuffix(file, {"bmp", "pcx", "png", "aseprite", "ase"}))
            return {};
    return {Kind::Pictures, files};
}

bool TForm1::takesDrop(const QMimeData* data, const QPoint& position) const
{
    switch (droppedFiles(data).kind) {
    case DroppedFiles::Kind::None:
        return false;
    case DroppedFiles::Kind::Pictures:
        return ListBox1->rect().contains(ListBox1->mapFrom(this, position));
    default:
        return true;
    }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    // Pictures may be dragged in anywhere and dropped on the list only (dragMoveEvent).
    if (droppedFiles(event->mimeData()).kind != DroppedFiles::Kind::None)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TForm1::dragMoveEvent(QDragMoveEvent* event)
{
    if (takesDrop(event->mimeData(), event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TForm1::dropEvent(QDropEvent* event)
{
    if (!takesDrop(event->mimeData(), event->position().toPoint())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const DroppedFiles dropped = droppedFiles(event->mimeData());
    switch (dropped.kind) {
    case DroppedFiles::Kind::DefFile:
        openDefViewer(dropped.files.first());
        break;
    case DroppedFiles::Kind::DefList:
        openDefListFile(dropped.files.first());
        break;
    case DroppedFiles::Kind::Pictures:
        runHandler([&] { addFrameFiles(dropped.files); });
        break;
    case DroppedFiles::Kind::None:
        break;
    }
}

} // namespace spritel::ui
