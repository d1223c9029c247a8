// Builds a DefList in the real main window (offscreen) and prints the longest time the event loop
// went without a turn while the build ran: what a user sees as a frozen window.
// Usage: spritel_window_stall DEFLIST OUTPUT.def
#include "ui/back2.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Any message would wait for a click that never comes: print it instead.
class PrintedDialogs : public spritel::ui::Dialogs {
public:
    std::optional<spritel::ui::FileDialogAnswer> runFileDialog(const spritel::ui::FileDialog&) override { return {}; }
    void message(const QString& text, const QString&) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool question(const QString& text, const QString&) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return true;
    }
    void error(const QString& text) override
    {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
        failed = true;
    }
    bool yesNo(const QString& text, const QString&) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return true;
    }
    SaveAnswer askToSave(const QString& text, const QString&) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return SaveAnswer::Discard;
    }
    bool failed = false;
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: spritel_window_stall DEFLIST OUTPUT.def\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    PrintedDialogs dialogs;
    spritel::ui::TForm1 form(dialogs);
    form.show();

    QElapsedTimer clock;
    clock.start();
    form.runHandler([&] { form.loadDefList(QString::fromLocal8Bit(argv[1])); });
    const qint64 loadMs = clock.elapsed();
    form.Edit3->setText(QString::fromLocal8Bit(argv[2]));

    // A timer that wants to run every millisecond: the gaps between its turns are the stalls.
    qint64 last = 0;
    qint64 longest = 0;
    int turns = 0;
    bool building = false;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (building) {
            longest = std::max(longest, now - last);
            ++turns;
        }
        last = now;
    });
    ticker.start(1);

    qint64 buildMs = 0;
    QTimer::singleShot(50, [&] {
        building = true;
        last = clock.nsecsElapsed();
        const qint64 start = clock.elapsed();
        form.Button1Click();
        buildMs = clock.elapsed() - start;
        longest = std::max(longest, clock.nsecsElapsed() - last);
        building = false;
        QApplication::quit();
    });
    QApplication::exec();

    std::printf("frames list %s: load %lld ms, build %lld ms, %d event-loop turns, longest gap %.1f ms\n", argv[1],
                static_cast<long long>(loadMs), static_cast<long long>(buildMs), turns, longest / 1e6);
    return dialogs.failed ? 1 : 0;
}
