#include "ui/busy_run.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QThread>
#include <QWidget>

#include <exception>
#include <thread>

namespace spritel::ui {

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// Swallows user input for every widget outside the modal dialog on top, if any.
class InputBlocker : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!isUserInput(event->type()))
            return false;
        // Shortcuts go to QShortcut or QAction objects: they belong to their parent widget.
        const QWidget* target = receiver->isWidgetType() ? static_cast<QWidget*>(receiver)
                                                         : qobject_cast<QWidget*>(receiver->parent());
        const QWidget* modal = QApplication::activeModalWidget();
        if (modal && target && (target == modal || modal->isAncestorOf(target)))
            return false;
        event->ignore(); // a refused close keeps the window open
        return true;
    }
};

} // namespace

void runWithInputBlocked(const std::function<void()>& work)
{
    InputBlocker blocker;
    qApp->installEventFilter(&blocker);
    QApplication::setOverrideCursor(Qt::BusyCursor);

    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();

    QApplication::restoreOverrideCursor();
    qApp->removeEventFilter(&blocker);
    if (failure)
        std::rethrow_exception(failure);
}

void callOnThread(QObject* context, const std::function<void()>& call)
{
    if (QThread::currentThread() == context->thread())
        call();
    else
        QMetaObject::invokeMethod(context, call, Qt::BlockingQueuedConnection);
}

void postToThread(QObject* context, std::function<void()> call)
{
    QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}

} // namespace spritel::ui
