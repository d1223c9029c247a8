#pragma once

#include <functional>

class QObject;
class QWidget;

namespace spritel::ui {

// The user asked to stop a run: Escape pressed in, or closing asked of, `window`.
struct StopAsk {
    QWidget* window;
    bool closing;
};

// Runs `work` on a worker thread and returns when it has ended, rethrowing what it threw. The
// event loop goes on meanwhile, so every window repaints and timers fire, but no user input
// (keys, clicks, wheel, drops, closing) acts on any window except a modal dialog opened during
// the run (and its popups): the windows look busy and stay as they are until the work ends.
// Escape or a close asked of a window while no dialog is up is handed to `stopAsked` instead,
// on the window's thread; `work` decides whether and when to stop.
void runWithInputBlocked(const std::function<void()>& work,
                         const std::function<void(StopAsk)>& stopAsked = {});

// For `work` above: runs `call` on `context`'s thread and waits for it (at once when already
// there). Calls made this way happen in the order they are made, after every earlier
// postToThread() of the same context.
void callOnThread(QObject* context, const std::function<void()>& call);

// Runs `call` on `context`'s thread later, without waiting.
void postToThread(QObject* context, std::function<void()> call);

} // namespace spritel::ui
