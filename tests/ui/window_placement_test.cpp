// Windows open inside the screen they start on: at their designed places where those fit, moved
// into the free area where they do not, at any scale factor. Run on several virtual screens
// (tests/ui/screens) at scale factors 1 and 2.
#include "tests/ui/scripted_dialogs.h"
#include "ui/back2.h"
#include "ui/check_list_box.h"
#include "ui/combo_box.h"
#include "ui/def_viewer.h"
#include "ui/window_placement.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace spritel::ui;
using namespace spritel::ui::test;

namespace {

// The frame is inside the free area where it fits; where it does not, its title bar and left
// edge are on the screen.
void verifyOnScreen(const QWidget& window)
{
    const QRect available = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    QVERIFY2(frame.left() >= available.left() && frame.top() >= available.top(),
             qPrintable(QStringLiteral("%1 at %2,%3").arg(window.objectName()).arg(frame.left()).arg(frame.top())));
    if (frame.width() <= available.width())
        QVERIFY(frame.right() <= available.right());
    if (frame.height() <= available.height())
        QVERIFY(frame.bottom() <= available.bottom());
}

// Scrolled to it with the scroll bars, `control` is wholly inside `area`'s viewport.
bool reachable(QScrollArea& area, QWidget* control)
{
    const QRect place(control->mapTo(area.widget(), QPoint(0, 0)), control->size());
    const QSize view = area.viewport()->size();
    area.horizontalScrollBar()->setValue(std::max(0, place.right() + 1 - view.width()));
    area.verticalScrollBar()->setValue(std::max(0, place.bottom() + 1 - view.height()));
    const QRect shown(control->mapTo(area.viewport(), QPoint(0, 0)), control->size());
    return area.viewport()->rect().contains(shown);
}

} // namespace

class WindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void framesMoveIntoTheFreeArea_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("placed");
        const QSize size(660, 400);
        QTest::newRow("fits") << QRect(QPoint(255, 307), size) << QPoint(255, 307);
        QTest::newRow("past the bottom") << QRect(QPoint(255, 600), size) << QPoint(255, 368);
        QTest::newRow("past the right") << QRect(QPoint(900, 10), size) << QPoint(706, 10);
        QTest::newRow("above and left") << QRect(QPoint(-50, -20), size) << QPoint(0, 0);
        QTest::newRow("larger than the screen") << QRect(QPoint(255, 307), QSize(2000, 900)) << QPoint(0, 0);
    }

    void framesMoveIntoTheFreeArea()
    {
        QFETCH(QRect, frame);
        QFETCH(QPoint, placed);
        QCOMPARE(movedInto(frame, QRect(0, 0, 1366, 768)).topLeft(), placed);
    }

    void everyWindowOpensOnTheScreen()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        verifyOnScreen(form);

        // The designed place wherever the whole window fits there.
        const QRect available = form.screen()->availableGeometry();
        const QRect designed(QPoint(255, 307), form.frameGeometry().size());
        if (available.contains(designed))
            QCOMPARE(form.frameGeometry().topLeft(), QPoint(255, 307));

        form.helpClick();
        QVERIFY(QTest::qWaitForWindowExposed(form.helpWindow()));
        verifyOnScreen(*form.helpWindow());

        DefViewer viewer(dialogs);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QVERIFY(viewer.frameGeometry().width() <= available.width() ||
                viewer.minimumSizeHint().width() > available.width());
        verifyOnScreen(viewer);
    }

    // Where a window is larger than the screen's free area, it is made to fit and its controls
    // scroll inside it: each one can be brought into view, and the main window's controls keep
    // their designed places on their panel.
    void everyControlCanBeReached()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect available = form.screen()->availableGeometry();
        QVERIFY(form.frameGeometry().width() <= available.width());
        QVERIFY(form.frameGeometry().height() <= available.height());
        QCOMPARE(form.controlsPanel()->size(), QSize(658, 469));
        QCOMPARE(form.WizardButton->geometry(), QRect(160, 432, 177, 33));
        if (form.size() == QSize(658, 469)) // it fits: nothing scrolls
            QCOMPARE(form.WizardButton->mapTo(&form, QPoint(0, 0)), QPoint(160, 432));
        const QList<QWidget*> controls{form.Gauge1,    form.Button1, form.Edit3,    form.Button4,  form.CB2,
                                       form.ComboBox3, form.CheckBox2, form.Edit5,  form.Edit6,    form.CB6,
                                       form.WizardButton, form.help, form.Button6};
        for (QWidget* control : controls)
            QVERIFY2(reachable(*form.controlsArea(), control), qPrintable(control->objectName()));

        DefViewer viewer(dialogs);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QVERIFY(viewer.frameGeometry().width() <= available.width());
        QVERIFY(viewer.frameGeometry().height() <= available.height());
        auto* area = viewer.findChild<QScrollArea*>(QStringLiteral("viewerScroll"));
        QVERIFY(area);
        const QList<QWidget*> viewerControls{viewer.positionLabel, viewer.extractButton, viewer.saveGifButton,
                                             viewer.openButton, viewer.playButton};
        for (int i = 0; i < viewerControls.size(); ++i)
            QVERIFY2(reachable(*area, viewerControls[i]), qPrintable(QString::number(i)));
    }
};

QTEST_MAIN(WindowPlacementTest)
#include "window_placement_test.moc"
