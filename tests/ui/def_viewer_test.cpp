// The DEF viewer: a DEF built here is listed group by group and frame by frame, played and
// stepped, drawn zoomed with its special indices picked out; a damaged DEF shows one error box;
// the main window opens viewers through Ctrl+D and a dropped .def file.
#include "compile/def_container.h"
#include "core/output_file.h"
#include "encode/frame_record.h"
#include "core/bitmap.h"
#include "core/file_io.h"
#include "core/group_names.h"
#include "tests/ui/scripted_dialogs.h"
#include "tests/ui/two_group_def.h"
#include "tests/ui/window_test_support.h"
#include "ui/back2.h"
#include "ui/def_viewer.h"

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using spritel::ui::DefViewer;
using spritel::ui::TForm1;
using spritel::ui::test::ScriptedDialogs;
using Kind = ScriptedDialogs::Kind;

namespace {

// Walks the top-level rows from first to last, so a test can compare a whole column at once; an
// empty list gives an empty result, and child items are not visited.
QStringList columnTexts(const QTreeWidget* list, int column)
{
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts.append(list->topLevelItem(row)->text(column));
    return texts;
}

} // namespace

// Qt Test runs the private slots in declaration order, initTestCase first. Each test builds its
// own dialogs and viewers, so the tests share just the files in folder_; one that needs a further
// DEF writes it under its own name (followed.def, huge.def) and leaves def_ as it was.
class DefViewerTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    QString def_;     // two groups: a1 a2 a3, then b1 b2
    QString damaged_; // the same file cut short in the second group's frame table

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        def_ = spritel::ui::test::writeTwoGroupDef(folder_.path());

        damaged_ = folder_.filePath(u"damaged.def"_s);
        // Keeps only the first 60 bytes of the intact file, so def_ has to be written before this.
        spritel::ui::test::writeAll(damaged_, spritel::ui::test::readAll(def_).left(60));
    }

    void listsGroupsAndFrames()
    {
        // Declared before the viewer so that it outlives it; it records the boxes shown, which
        // lets the test count them afterwards.
        ScriptedDialogs dialogs;
        DefViewer viewer(dialogs);
        QVERIFY(viewer.openFile(def_));
        QCOMPARE(dialogs.shown.size(), 0);
        const spritel::DefOutline& def = *viewer.def();

        // Column 0 counts the groups from 1 and column 2 gives their frame counts. Column 1,
        // checked next, is the number stored in the DEF, which need not match the position in the
        // list.
        QCOMPARE(columnTexts(viewer.groupList, 0), (QStringList{u"1"_s, u"2"_s}));
        QCOMPARE(columnTexts(viewer.groupList, 2), (QStringList{u"3"_s, u"2"_s}));
        QCOMPARE(viewer.groupList->topLevelItem(1)->text(1), QString::number(def.groups[1].number));
        QVERIFY(viewer.summaryLabel->text().startsWith(u"test.def: "_s));

        // The first group's frames, as the inspect command shows them.
        QCOMPARE(viewer.currentGroup(), 0);
        QCOMPARE(viewer.currentFrame(), 0);
        const QString a1 = QString::fromStdString(spritel::frameNameText(spritel::frameName("a1.bmp", "")));
        QCOMPARE(columnTexts(viewer.frameList, 0).first(), a1);
        QCOMPARE(columnTexts(viewer.frameList, 1).first(), QString::number(def.groups[0].offsets[0]));
        QTreeWidgetItem* first = viewer.frameList->topLevelItem(0);
        QCOMPARE(first->text(2), u"1"_s); // row-segment records
        QCOMPARE(first->text(3), u"8 x 6"_s);
        QCOMPARE(first->text(4), u"7 x 5"_s); // the transparent top row and left column cut off
        // One column and one row are cut away, so 8 - 1 = 7 by 6 - 1 = 5 pixels remain, placed at
        // 1, 1 on the canvas.
        QCOMPARE(first->text(5), u"1, 1"_s);

        viewer.selectGroup(1);
        QCOMPARE(viewer.frameList->topLevelItemCount(), 2);
        QCOMPARE(viewer.currentFrame(), 0);
        QCOMPARE(viewer.positionLabel->text(), u"Klatka 1 z 2"_s);
    }

    void playsAndSteps()
    {
        ScriptedDialogs dialogs;
        DefViewer viewer(dialogs);
        QVERIFY(viewer.openFile(def_));
        // The interval is 1000 ms divided by the speed: 1000 / 10 = 100, and 1000 / 25 = 40 after
        // the change below.
        QCOMPARE(viewer.speedBox->value(), 10);
        QCOMPARE(viewer.playTimer->interval(), 100);
        viewer.speedBox->setValue(25);
        QCOMPARE(viewer.playTimer->interval(), 40);

        QTest::mouseClick(viewer.playButton, Qt::LeftButton);
        QVERIFY(viewer.isPlaying());
        QCOMPARE(viewer.playButton->text(), u"Pauza"_s);
        // Waits with the event loop running, so the real timer moves the frame. If a poll misses
        // frame 1, it comes round again after three steps, about 120 ms, well inside the 10 s
        // limit.
        QTRY_COMPARE_WITH_TIMEOUT(viewer.currentFrame(), 1, 10000);
        QTest::mouseClick(viewer.playButton, Qt::LeftButton);
        QVERIFY(!viewer.isPlaying());
        QCOMPARE(viewer.playButton->text(), u"Odtwórz"_s);

        // The timer's step goes round the group.
        viewer.selectFrame(0);
        // Playing has been stopped, so no timer tick slips in between the direct calls: from frame
        // 0 they give 1, 2, then round to 0 and 1.
        QList<int> seen;
        for (int i = 0; i < 4; ++i) {
            viewer.showNextFrame();
            seen.append(viewer.currentFrame());
        }
        QCOMPARE(seen, (QList<int>{1, 2, 0, 1}));

        // The loop above ended on frame 1, so one step forward gives 2; three steps back then go
        // to 1, 0 and round to 2, the last frame.
        QTest::mouseClick(viewer.nextButton, Qt::LeftButton);
        QCOMPARE(viewer.currentFrame(), 2);
        QTest::mouseClick(viewer.previousButton, Qt::LeftButton);
        QTest::mouseClick(viewer.previousButton, Qt::LeftButton);
        QTest::mouseClick(viewer.previousButton, Qt::LeftButton);
        QCOMPARE(viewer.currentFrame(), 2);
        QCOMPARE(viewer.positionLabel->text(), u"Klatka 3 z 3"_s);
    }

    void zoomDrawsEveryPixelLarger()
    {
        ScriptedDialogs dialogs;
        DefViewer viewer(dialogs);
        QVERIFY(viewer.openFile(def_));
        // The canvas takes the full frame size times the zoom, not the cut size: 8 x 6 gives 16 x
        // 12 at zoom 2 and 24 x 18 at zoom 3.
        QCOMPARE(viewer.zoomBox->value(), 2);
        QCOMPARE(viewer.canvas->size(), QSize(16, 12));
        viewer.zoomBox->setValue(1);
        QCOMPARE(viewer.canvas->size(), QSize(8, 6));
        viewer.zoomBox->setValue(3);
        QCOMPARE(viewer.canvas->size(), QSize(24, 18));

        const spritel::Bitmap frame = spritel::readBitmap(spritel::pathFromText(folder_.filePath(u"a1.bmp"_s).toStdString()));
        const QImage shown = viewer.canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(24, 18));
        // Row 0 and column 0 are transparent and left out here. Each other pixel covers a 3 x 3
        // block, sampled in two opposite corners: frame pixel (2, 1) is looked up at (6, 3) and
        // (8, 5).
        for (int y = 1; y < 6; ++y)
            for (int x = 1; x < 8; ++x)
                for (const int corner : {0, 2})
                    QCOMPARE(shown.pixelColor(3 * x + corner, 3 * y + corner),
                             spritel::ui::specialIndexColour(frame.at(x, y)));
        // Index 0 shows the checkerboard: white in its first square, grey in the next.
        QCOMPARE(shown.pixelColor(0, 0), QColor(255, 255, 255));
        QCOMPARE(shown.pixelColor(9, 0), QColor(200, 200, 200));

        // Without the special colours, the palette's own (greys) show.
        viewer.markSpecialBox->setChecked(false);
        const QImage plain = viewer.canvas->grab().toImage();
        // The sample at (4, 4) is the middle of the block of frame pixel (1, 1), as 4 / 3 is 1 in
        // whole numbers. In a grey palette the red value serves for all three channels.
        const auto grey = frame.palette[frame.at(1, 1)].red;
        QCOMPARE(plain.pixelColor(4, 4), QColor(grey, grey, grey));
    }

    void damagedDefShowsOneErrorAndChangesNothing()
    {
        ScriptedDialogs dialogs;
        DefViewer viewer(dialogs);
        QVERIFY(viewer.openFile(def_));
        // A group other than the default is chosen, so a failed opening that put the selection
        // back to 0 would be noticed.
        viewer.selectGroup(1);
        const QString summary = viewer.summaryLabel->text();

        QVERIFY(!viewer.openFile(damaged_));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Kind::Error);
        QVERIFY2(dialogs.shown[0].text.startsWith(u"damaged.def: błąd w bajcie "_s), qPrintable(dialogs.shown[0].text));
        QCOMPARE(viewer.filePath(), QFileInfo(def_).absoluteFilePath());
        QCOMPARE(viewer.summaryLabel->text(), summary);
        QCOMPARE(viewer.groupList->topLevelItemCount(), 2);
        QCOMPARE(viewer.currentGroup(), 1);
        QCOMPARE(viewer.frameList->topLevelItemCount(), 2);
    }

    // A small file whose records declare a canvas too large to draw is refused with the size it
    // would need, before any of it is allocated; the window stays as it was.
    // A DEF written again on disk (by an atomic rename, as a build writes it) shows its new version
    // where the user was; a version that cannot be read leaves the last one on show and says so in
    // the summary, without an error box.
    void followsTheFileWhenItChangesOnDisk()
    {
        // A file of its own is followed, because rewriting def_ would disturb the other tests.
        const QString followed = folder_.filePath(u"followed.def"_s);
        const auto replaceWith = [&](const QString& source) {
            spritel::writeFileAtomically(spritel::pathFromText(followed.toStdString()),
                                         spritel::readFile(spritel::pathFromText(source.toStdString())));
        };
        replaceWith(def_);
        ScriptedDialogs dialogs;
        DefViewer viewer(dialogs);
        QVERIFY(viewer.openFile(followed));
        // The second group, its second frame and playing all differ from the state after a plain
        // opening, so a reload that starts afresh can be told from one that keeps the user's
        // place.
        viewer.selectGroup(1);
        viewer.selectFrame(1);
        viewer.setPlaying(true);

        replaceWith(damaged_);
        // The change reaches the viewer through the event loop, so the check is repeated while
        // events run; a single look straight after the write could come too early.
        QTRY_VERIFY(viewer.summaryLabel->text().contains(u"nowej wersji nie da się odczytać"_s));
        QCOMPARE(dialogs.shown.size(), 0);
        QCOMPARE(viewer.groupList->topLevelItemCount(), 2);

        replaceWith(def_);
        QTRY_VERIFY(viewer.summaryLabel->text().startsWith(u"followed.def: "_s));
        // The frame is not compared, because playing moves it on in the meantime.
        QCOMPARE(viewer.currentGroup(), 1);
        QVERIFY(viewer.isPlaying());
        QCOMPARE(dialogs.shown.size(), 0);
    }

    void hugeRecordCanvasShowsAnErrorNotACrash()
    {
        spritel::FrameHeader header;
        // The stored picture is just 32 x 32, or 1024 bytes, while the header declares a canvas of
        // 60000 x 60000, so the file's size gives no hint of the memory that drawing would take.
        header.dataSize = 32 * 32;
        header.fullWidth = 60000;
        header.fullHeight = 60000;
        header.width = 32;
        header.height = 32;
        const spritel::Bytes record = spritel::makeFrameRecord(header, spritel::Bytes(32 * 32, 9));
        const QString huge = folder_.filePath(u"huge.def"_s);
        spritel::writeFileAtomically(spritel::pathFromText(huge.toStdString()),
                                     spritel::assembleDef(0x42, 60000, 60000, spritel::Palette{},
                                                          {{0, std::vector<spritel::FrameNameField>(3)}},
                                                          {record, record, record}, true));
        ScriptedDialogs dialogs;
        DefViewer viewer(dialogs);
        QVERIFY(viewer.openFile(def_));
        QVERIFY(!viewer.openFile(huge));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Kind::Error);
        // 60000 x 60000 pixels at 4 bytes each make 14400000000 bytes, which divided by 2^30 is
        // about 13.4 GiB. Byte 851 is where the first record starts: 16 bytes of header, 768 of
        // palette, 16 of group header, three names of 13 and three offsets of 4.
        QVERIFY2(dialogs.shown[0].text.startsWith(u"Nie można otworzyć pliku DEF: huge.def: the frame at byte 851 has a canvas 60000 x 60000 needs "
                                                  "14400000000 bytes (13.4 GiB)"_s),
                 qPrintable(dialogs.shown[0].text));
        QCOMPARE(viewer.filePath(), QFileInfo(def_).absoluteFilePath());
        QCOMPARE(viewer.groupList->topLevelItemCount(), 2);
    }

    void extractRunsTheExtractorOnTheChosenFolder()
    {
        ScriptedDialogs dialogs;
        {
            DefViewer viewer(dialogs);
            // Cleared before the file is opened, so the button is judged with a DEF loaded and
            // just the extractor lacking.
            viewer.extractor = nullptr;
            QVERIFY(viewer.openFile(def_));
            QVERIFY(!viewer.extractButton->isEnabled()); // nothing to extract with
        }
        DefViewer viewer(dialogs);
        QStringList calls;
        // Notes the two paths it is given and reports 5 pictures, the 3 + 2 frames of the DEF,
        // without writing anything into folder_.
        viewer.extractor = [&calls](const std::filesystem::path& def, const std::filesystem::path& folder) {
            calls.append(QString::fromStdString(def.string()) + u"|"_s + QString::fromStdString(folder.string()));
            spritel::ExtractionResult result;
            result.pictures = 5;
            result.entries = 5;
            result.project = folder / "test.h3l";
            return result;
        };
        QVERIFY(viewer.openFile(def_));
        QVERIFY(viewer.extractButton->isEnabled());
        // The answer has to be set before the click, as the folder dialog is opened and answered
        // while the click is being handled.
        dialogs.confirmFiles({folder_.path()});
        QTest::mouseClick(viewer.extractButton, Qt::LeftButton);
        QCOMPARE(calls, (QStringList{QFileInfo(def_).absoluteFilePath() + u"|"_s + folder_.path()}));
        QCOMPARE(dialogs.fileDialogs.size(), 1);
        QCOMPARE(dialogs.fileDialogs[0].mode, spritel::ui::FileDialog::Mode::Folder);
        QCOMPARE(dialogs.count(Kind::Message), 1);

        // The window's own extractor is the command line's extraction.
        DefViewer real(dialogs);
        QVERIFY(real.openFile(def_));
        // A fresh folder, so a project file found in it can come only from this extraction. The
        // error count below covers the earlier viewers too, since they share the dialogs.
        QTemporaryDir into;
        dialogs.confirmFiles({into.path()});
        QTest::mouseClick(real.extractButton, Qt::LeftButton);
        QCOMPARE(dialogs.count(Kind::Error), 0);
        QVERIFY(QFileInfo::exists(QDir(into.path()).filePath(QFileInfo(def_).completeBaseName() + u".h3l"_s)));
    }

    void mainWindowOpensViewers()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        const QSize size = form.size();

        auto* shortcut = form.findChild<QShortcut*>(u"OpenDefShortcut"_s);
        QVERIFY(shortcut);
        QCOMPARE(shortcut->key(), QKeySequence(u"Ctrl+D"_s));
        dialogs.confirmFiles({def_});
        // The signal is emitted directly, so the test needs neither an active window nor keyboard
        // focus.
        emit shortcut->activated();
        QCOMPARE(form.defViewers().size(), 1);
        QCOMPARE(form.defViewers()[0]->filePath(), QFileInfo(def_).absoluteFilePath());
        QVERIFY(form.defViewers()[0]->isWindow());

        // A dropped .def file opens another; a picture is refused away from the frame list.
        QMimeData other;
        other.setUrls({QUrl::fromLocalFile(folder_.filePath(u"a1.bmp"_s))});
        // The event holds a pointer to the mime data, not a copy, so the data must live until the
        // event has been handled.
        QDragMoveEvent refused(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &refused);
        QVERIFY(!refused.isAccepted());
        QMimeData two;
        // Two DEF files at once count as nothing to open, though one of them alone is accepted
        // below.
        two.setUrls({QUrl::fromLocalFile(def_), QUrl::fromLocalFile(def_)});
        QCOMPARE(TForm1::droppedFiles(&two).kind, TForm1::DroppedFiles::Kind::None);

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(def_)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &drop);
        QCOMPARE(form.defViewers().size(), 2);

        // A damaged file: the error box, and no new window.
        QMimeData damaged;
        damaged.setUrls({QUrl::fromLocalFile(damaged_)});
        QDragEnterEvent enterDamaged(QPoint(10, 10), Qt::CopyAction, &damaged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &enterDamaged);
        QDropEvent dropDamaged(QPointF(10, 10), Qt::CopyAction, &damaged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &dropDamaged);
        QCOMPARE(form.defViewers().size(), 2);
        QCOMPARE(dialogs.count(Kind::Error), 1);
        QCOMPARE(form.size(), size);
    }
};

// Makes a main() with the QApplication that widgets need. The .moc file has to be included after
// the class because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(DefViewerTest)
#include "def_viewer_test.moc"
