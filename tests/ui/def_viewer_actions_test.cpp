// The DEF viewer's keys (real key events to its window), its backgrounds, "Zapisz GIF..." (the
// same bytes as `spritel preview`, the same refusals) and "Otwórz..." (a bad file keeps the shown
// one).
#include "core/file_io.h"
#include "tests/ui/scripted_dialogs.h"
#include "tests/ui/two_group_def.h"
#include "tests/ui/window_test_support.h"
#include "ui/def_viewer.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using spritel::ui::DefViewer;
using spritel::ui::test::readAll;
using spritel::ui::test::ScriptedDialogs;
using Kind = ScriptedDialogs::Kind;

class DefViewerActionsTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QString def_; // two groups: a1 a2 a3, then b1 b2

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        def_ = spritel::ui::test::writeTwoGroupDef(folder_.path());
    }

    // Keys typed into the window, whichever list has the focus.
    void keysPlayStepAndZoom_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("frame list") << u"frameList"_s;
        QTest::newRow("group list") << u"groupList"_s;
    }
    void keysPlayStepAndZoom()
    {
        QFETCH(QString, focus);
        ScriptedDialogs dialogs;
        DefViewer viewer(dialogs);
        QVERIFY(viewer.openFile(def_));
        viewer.show();
        viewer.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&viewer));
        viewer.findChild<QTreeWidget*>(focus)->setFocus();
        QWindow* window = viewer.windowHandle();

        const struct {
            Qt::Key key;
            int frame;
        } steps[] = {{Qt::Key_Right, 1}, {Qt::Key_End, 2}, {Qt::Key_Right, 0}, {Qt::Key_Left, 2}, {Qt::Key_Home, 0}};
        for (const auto& step : steps) {
            QTest::keyClick(window, step.key);
            QCOMPARE(viewer.currentFrame(), step.frame);
            QCOMPARE(viewer.currentGroup(), 0);
        }

        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(viewer.isPlaying());
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(!viewer.isPlaying());

        QCOMPARE(viewer.zoomBox->value(), 2);
        QTest::keyClick(window, Qt::Key_Plus);
        QCOMPARE(viewer.zoomBox->value(), 3);
        QCOMPARE(viewer.canvas->size(), QSize(24, 18));
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(window, Qt::Key_Minus);
        QCOMPARE(viewer.zoomBox->value(), 1); // not below 1x
        QTest::keyClick(window, Qt::Key_Equal); // + without Shift
        QCOMPARE(viewer.zoomBox->value(), 2);
    }

    // Index 0 (the frame's transparent top row) shows the chosen background.
    void backgroundShowsThroughIndexZero()
    {
        ScriptedDialogs dialogs;
        DefViewer viewer(dialogs);
        QVERIFY(viewer.openFile(def_));
        const QList<QColor> expected{QColor(255, 255, 255), QColor(0, 0, 0), QColor(255, 255, 255), QColor(255, 0, 255)};
        QCOMPARE(viewer.backgroundBox->count(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            viewer.backgroundBox->setCurrentIndex(i);
            const QImage shown = viewer.canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(shown.pixelColor(1, 0), expected[i]);
            // The checkerboard's second square is grey; a plain background is one colour.
            QCOMPARE(shown.pixelColor(9, 0), i == 0 ? QColor(200, 200, 200) : expected[i]);
        }
    }

    // The chosen group at the viewer's speed, byte for byte what `spritel preview` writes; an
    // output that is the DEF file itself is refused as preview refuses it.
    void savedGifIsThePreviewsGif()
    {
        ScriptedDialogs dialogs;
        DefViewer viewer(dialogs);
        QVERIFY(viewer.openFile(def_));
        viewer.selectGroup(1);
        viewer.speedBox->setValue(25);
        const QString saved = folder_.filePath(u"saved.gif"_s);
        dialogs.confirmFiles({saved});
        QTest::mouseClick(viewer.saveGifButton, Qt::LeftButton);
        QCOMPARE(dialogs.count(Kind::Error), 0);
        QCOMPARE(dialogs.count(Kind::Message), 1);
        // Group b has two frames: Polish says "2 klatki".
        QVERIFY2(dialogs.all(Kind::Message).first().text.contains(u"(2 klatki, 25 klatek/s)"_s),
                 qPrintable(dialogs.all(Kind::Message).first().text));
        QCOMPARE(dialogs.fileDialogs.last().mode, spritel::ui::FileDialog::Mode::Save);

        const QString number = QString::number(viewer.def()->groups[1].number);
        const QString expected = folder_.filePath(u"expected.gif"_s);
        QProcess spritel;
        spritel.start(QStringLiteral(SPRITEL_BINARY),
                      {u"preview"_s, def_, u"--group"_s, number, u"--fps"_s, u"25"_s, u"-o"_s, expected});
        QVERIFY(spritel.waitForFinished(60000));
        QCOMPARE(spritel.exitCode(), 0);
        QVERIFY(!readAll(saved).isEmpty());
        QCOMPARE(readAll(saved), readAll(expected));

        const QByteArray before = readAll(def_);
        dialogs.confirmFiles({def_});
        QTest::mouseClick(viewer.saveGifButton, Qt::LeftButton);
        QCOMPARE(dialogs.count(Kind::Error), 1);
        QVERIFY2(dialogs.all(Kind::Error).first().text.contains(u"the preview would replace the DEF file it shows"_s),
                 qPrintable(dialogs.all(Kind::Error).first().text));
        QCOMPARE(readAll(def_), before);
    }

    // "Otwórz..." shows another DEF; a file that is no DEF shows a Polish message and the viewer
    // keeps the one it showed.
    void openShowsAnotherDefOrKeepsTheShownOne()
    {
        ScriptedDialogs dialogs;
        DefViewer viewer(dialogs);
        QVERIFY(viewer.openFile(def_));
        viewer.selectGroup(1);
        const QString summary = viewer.summaryLabel->text();

        const QString bad = folder_.filePath(u"bad.def"_s);
        spritel::ui::test::writeAll(bad, readAll(def_).left(40));
        dialogs.confirmFiles({bad});
        QTest::mouseClick(viewer.openButton, Qt::LeftButton);
        QCOMPARE(dialogs.count(Kind::Error), 1);
        const QString text = dialogs.all(Kind::Error).first().text;
        QVERIFY2(text.startsWith(u"bad.def: błąd w bajcie "_s), qPrintable(text));
        QVERIFY2(text.endsWith(u"\nPodgląd pokazuje nadal plik test.def."_s), qPrintable(text));
        QCOMPARE(viewer.filePath(), QFileInfo(def_).absoluteFilePath());
        QCOMPARE(viewer.summaryLabel->text(), summary);
        QCOMPARE(viewer.currentGroup(), 1);

        const QString other = folder_.filePath(u"other.def"_s);
        QFile::copy(def_, other);
        dialogs.confirmFiles({other});
        QTest::mouseClick(viewer.openButton, Qt::LeftButton);
        QCOMPARE(dialogs.count(Kind::Error), 1);
        QCOMPARE(viewer.filePath(), QFileInfo(other).absoluteFilePath());
        QCOMPARE(viewer.currentGroup(), 0);
        QVERIFY(viewer.windowTitle().endsWith(u"other.def"_s));
    }
};

QTEST_MAIN(DefViewerActionsTest)
#include "def_viewer_actions_test.moc"
