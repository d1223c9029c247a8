#include "ui/busy_run.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QThread>
#include <QWidget>
#include <QWindow>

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

// The widget an event is for. A top-level window's own QWindow stands for its widget: the
// window system delivers keys, clicks and closing there first. Shortcuts go to QShortcut or
// QAction objects, which belong to their parent widget.
QWidget* targetWidget(QObject* receiver)
{
    if (receiver->isWidgetType())
        return static_cast<QWidget*>(receiver);
    if (receiver->isWindowType()) {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->windowHandle() == receiver)
                return window;
        return nullptr;
    }
    return qobject_cast<QWidget*>(receiver->parent());
}

// True when `target` is `dialog` or lies inside it, through its child windows too.
bool belongsTo(const QWidget* target, const QWidget* dialog)
{
    for (; target; target = target->parentWidget())
        if (target == dialog)
            return true;
    return false;
}

bool isPopup(const QWidget* widget)
{
    const Qt::WindowType type = widget->window()->windowType();
    return type == Qt::Popup || type == Qt::ToolTip;
}

// Swallows user input for every widget outside the modal dialog on top, if any, and hands
// Escape and closing to the one who asked.
class InputBlocker : public QObject {
public:
    explicit InputBlocker(const std::function<void(StopAsk)>& stopAsked) : stopAsked_(stopAsked) {}

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!isUserInput(event->type()))
            return false;
        const bool closing = event->type() == QEvent::Close;
        // Code closing a window (a popup, a dialog that ends) is not the user's input.
        if (closing && !event->spontaneous())
            return false;
        QWidget* target = targetWidget(receiver);
        if (closing && target && isPopup(target))
            return false;
        if (const QWidget* modal = QApplication::activeModalWidget()) {
            // A dialog's popups (a completer's list) may have no parent: the active one is its.
            const QWidget* popup = QApplication::activePopupWidget();
            if (target && (belongsTo(target, modal) || (popup && target->window() == popup)))
                return false;
        } else if (stopAsked_ && target && (closing || isEscapePress(event))) {
            stopAsked_(StopAsk{target->window(), closing});
        }
        event->ignore(); // a refused close keeps the window open
        return true;
    }

private:
    static bool isEscapePress(const QEvent* event)
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        return key->key() == Qt::Key_Escape && !key->isAutoRepeat();
    }

    const std::function<void(StopAsk)>& stopAsked_;
};

} // namespace

void runWithInputBlocked(const std::function<void()>& work, const std::function<void(StopAsk)>& stopAsked)
{
    InputBlocker blocker(stopAsked);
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
