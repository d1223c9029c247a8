// How the main window opens DEF viewers: Ctrl+D with a file dialog (drops: back2_drops.cpp).
#include "ui/back2.h"

#include "ui/def_viewer.h"

#include <QKeySequence>
#include <QShortcut>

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
}

void TForm1::OpenDefShortcut()
{
    runHandler([this] {
        // A cancelled dialog gives no value and opens nothing; of several chosen files the first
        // is opened.
        if (const auto files = ask(DefDialog))
            openDefViewer(files->first());
    });
}

// The unique_ptr owns the viewer until the file is open, so a failed open destroys it and returns
// null. Afterwards the main window owns it, and closing it deletes it: don't keep the returned
// pointer beyond that.
DefViewer* TForm1::openDefViewer(const QString& path)
{
    std::unique_ptr<DefViewer> viewer = defViewerFactory(*this);
    if (!viewer->openFile(path))
        return nullptr;
    DefViewer* shown = viewer.release();
    // Qt::Window keeps the child a separate window. setParent() hides a widget, so show() has to
    // follow.
    shown->setParent(this, Qt::Window);
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->show();
    return shown;
}

QList<DefViewer*> TForm1::defViewers() const
{
    return findChildren<DefViewer*>(Qt::FindDirectChildrenOnly);
}

} // namespace spritel::ui
