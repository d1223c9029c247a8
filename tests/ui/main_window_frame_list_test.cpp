// The frame list in the main window: adding files after the selection, the size boxes, removing
// entries (button and Delete key), separators, a new list, check marks and the preview.
#include "core/output_file.h"
#include "tests/support/aseprite_writer.h"
#include "tests/ui/scripted_dialogs.h"
#include "tests/ui/window_test_support.h"
#include "ui/check_list_box.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace spritel::ui;
using namespace spritel::ui::test;
using Kind = ScriptedDialogs::Kind;

class MainWindowFrameListTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QString small_;  // 40 x 30
    QString tall_;   // 20 x 50
    QString notAPicture_;

    // Adds `texts` by the add button. Names of no file are added with the all-files filter, so
    // that selecting them previews nothing.
    static void add(TForm1& form, ScriptedDialogs& dialogs, const QStringList& texts, int filterIndex = 1)
    {
        dialogs.confirmFiles(texts, filterIndex);
        QTest::mouseClick(form.Button2, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        small_ = writeBmp(folder_.path(), u"small.bmp"_s, 40, 30);
        tall_ = writeBmp(folder_.path(), u"tall.bmp"_s, 20, 50);
        notAPicture_ = folder_.filePath(u"notes.bmp"_s);
        writeAll(notAPicture_, "not a picture");
    }

    void addedFilesFollowTheSelectionInReverse()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.show();
        add(form, dialogs, {u"X"_s, u"Y"_s, u"Z"_s}, 3);
        clickMark(form, 2); // Z's row
        clickRow(form, 1);  // Y
        QCOMPARE(form.Label7->text(), u"2"_s);

        add(form, dialogs, {u"A"_s, u"B"_s, u"C"_s}, 3);

        const QStringList expected = {u"X"_s, u"Y"_s, u"C"_s, u"B"_s, u"A"_s, u"Z"_s};
        QCOMPARE(entryTexts(form), expected);
        QCOMPARE(rowTexts(form), expected);
        // The mark stays on its row: now next to C; the row that holds Z is unchecked.
        QCOMPARE(rowMarks(form), (QList<bool>{false, false, true, false, false, false}));
        QCOMPARE(form.frameList().isChecked(2), true);
        QCOMPARE(form.ListBox1->selectedRow(), 1);
        QCOMPARE(form.frameList().selection(), std::optional<std::size_t>(1));
        QCOMPARE(form.focusWidget(), form.ListBox1);
        QVERIFY(dialogs.unanswered.isEmpty());
        QCOMPARE(dialogs.shown.size(), 0);
    }

    void addedFilesAreAppendedWithoutASelection()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        add(form, dialogs, {u"X"_s, u"Y"_s, u"Z"_s});
        add(form, dialogs, {u"A"_s, u"B"_s, u"C"_s});
        QCOMPARE(rowTexts(form), (QStringList{u"X"_s, u"Y"_s, u"Z"_s, u"A"_s, u"B"_s, u"C"_s}));
        QCOMPARE(form.ListBox1->selectedRow(), -1);
        // The bitmap dialog offers several files and leaves the current directory alone.
        const FileDialog& shown = dialogs.fileDialogs.first();
        QCOMPARE(shown.name, u"OpenDialog1"_s);
        QVERIFY(shown.multiSelect && shown.keepCurrentDir);
        QCOMPARE(shown.fileName, u"*.BMP"_s);
        QCOMPARE(shown.filterEntries().size(), 4);
        QCOMPARE(shown.filterEntries().last().first, u"Obrazy (*.bmp *.png *.aseprite *.ase)"_s); // PNG and Aseprite too
    }

    void anAsepriteFileIsAddedOrDroppedAsItsFrames()
    {
        namespace ase = spritel::test;
        ase::AsepriteFields sprite;
        sprite.layers = {ase::AseLayer{}};
        sprite.frames = {ase::AseFrame{100, {ase::AseCel{}}, {}}, ase::AseFrame{100, {ase::AseCel{}}, {}}};
        const QString file = folder_.filePath(u"hero.aseprite"_s);
        spritel::writeFileAtomically(spritel::pathFromText(file.toStdString()), ase::buildAseprite(sprite));
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        add(form, dialogs, {file, u"X"_s});
        QCOMPARE(rowTexts(form), (QStringList{file + u"#1"_s, file + u"#2"_s, u"X"_s}));
        form.show();
        QVERIFY(dropOnList(form, {file})); // dropped, the same
        QCOMPARE(rowTexts(form), (QStringList{file + u"#1"_s, file + u"#2"_s, u"X"_s, file + u"#1"_s, file + u"#2"_s}));
    }

    void sizeBoxesShowTheSizeOfASingleEntry_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("chosen"); // empty: the dialog is cancelled
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        const QString small = folder_.filePath(u"small.bmp"_s);
        const QString tall = folder_.filePath(u"tall.bmp"_s);
        QTest::newRow("one file into an empty list") << QStringList{} << QStringList{small} << u"40"_s << u"30"_s;
        QTest::newRow("two files at once") << QStringList{} << QStringList{small, tall} << u"0"_s << u"0"_s;
        QTest::newRow("cancel with one entry") << QStringList{tall} << QStringList{} << u"20"_s << u"50"_s;
        QTest::newRow("a second file") << QStringList{tall} << QStringList{small} << u"0"_s << u"0"_s;
    }

    void sizeBoxesShowTheSizeOfASingleEntry()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, chosen);
        QFETCH(QString, width);
        QFETCH(QString, height);
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        for (const QString& text : before)
            form.frameList().append(text.toStdString());
        form.refreshListBox();
        form.Edit1->setText(u"0"_s);

        if (chosen.isEmpty())
            dialogs.cancelFiles();
        else
            dialogs.confirmFiles(chosen);
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        QCOMPARE(form.Edit1->text(), width);
        QCOMPARE(form.Edit2->text(), height);
        QCOMPARE(dialogs.count(Kind::Error), 0);
    }

    // The size read of a single entry that is no picture: one error box, the entry stays.
    void unreadableSingleEntryShowsOneErrorBox()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        QTest::mouseClick(form.Button5, Qt::LeftButton); // a separator as the only entry
        dialogs.cancelFiles();
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        QCOMPARE(dialogs.count(Kind::Error), 1);
        QCOMPARE(entryTexts(form), QStringList{kSeparator});

        dialogs.confirmFiles({notAPicture_});
        QTest::mouseClick(form.Button6, Qt::LeftButton); // cleared after a question...
        QCOMPARE(dialogs.unanswered.size(), 1);           // ...that was not answered: kept
        QCOMPARE(form.frameList().size(), 1u);
        dialogs.answerQuestion(true);
        dialogs.answerSave(Dialogs::SaveAnswer::Discard); // the separator was never saved
        QTest::mouseClick(form.Button6, Qt::LeftButton);
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        QCOMPARE(dialogs.count(Kind::Error), 2);
        QVERIFY(dialogs.all(Kind::Error).last().text.contains(u"notes.bmp"_s));
        QVERIFY(dialogs.all(Kind::Error).last().text.startsWith(u"Nie można odczytać wymiarów obrazu: "_s));
        QCOMPARE(entryTexts(form), QStringList{notAPicture_});
        QCOMPARE(form.Edit1->text(), u"0"_s);
    }

    void deleteKeyRemovesTheSelectedEntry()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.show();
        add(form, dialogs, {small_, tall_, small_});
        form.ListBox1->setFocus();

        QTest::keyClick(form.ListBox1, Qt::Key_Delete); // nothing selected: nothing happens
        QCOMPARE(form.frameList().size(), 3u);

        clickRow(form, 0);
        QTest::keyClick(form.ListBox1, Qt::Key_Delete);
        QCOMPARE(entryTexts(form), (QStringList{tall_, small_}));
        QCOMPARE(form.ListBox1->selectedRow(), 0); // the entry now at the removed one's place
        QCOMPARE(form.Label7->text(), u"1"_s);
        QCOMPARE(form.Image1->pixmap().size(), QSize(20, 50));
        QCOMPARE(dialogs.shown.size(), 0);
    }

    void removingTheLastEntryLeavesNoSelection()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.show();
        add(form, dialogs, {small_, tall_});
        QTest::mouseClick(form.Button5, Qt::LeftButton);
        clickRow(form, 2);
        QCOMPARE(form.Label7->text(), u"3"_s);

        QTest::mouseClick(form.Button3, Qt::LeftButton);
        QCOMPARE(entryTexts(form), (QStringList{small_, tall_}));
        QCOMPARE(form.ListBox1->selectedRow(), -1);
        QCOMPARE(form.Label7->text(), u"0"_s);
        QCOMPARE(form.Label8->text(), u"0"_s);
        QCOMPARE(dialogs.shown.size(), 0);

        QTest::mouseClick(form.Button3, Qt::LeftButton); // nothing selected now
        QCOMPARE(form.frameList().size(), 2u);
    }

    void removingTheOnlyEntryResetsTheSizeBoxes()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.show();
        add(form, dialogs, {small_});
        QCOMPARE(form.Edit1->text(), u"40"_s);
        clickRow(form, 0);
        QTest::mouseClick(form.Button3, Qt::LeftButton);
        QVERIFY(form.frameList().empty());
        QCOMPARE(form.Edit1->text(), u"0"_s);
        QCOMPARE(form.Edit2->text(), u"0"_s);
        QCOMPARE(form.Label7->text(), u"0"_s);
    }

    void separatorIsAppendedAtTheEnd()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.show();
        add(form, dialogs, {u"A"_s, u"B"_s});
        clickRow(form, 0);
        QTest::mouseClick(form.Button5, Qt::LeftButton);
        QTest::mouseClick(form.Button5, Qt::LeftButton);
        QCOMPARE(rowTexts(form), (QStringList{u"A"_s, u"B"_s, kSeparator, kSeparator}));
        QCOMPARE(form.Label8->text(), u"2"_s);
        QCOMPARE(form.ListBox1->selectedRow(), 0);
    }

    // Changing a long list keeps the part of it the user is looking at.
    void longListKeepsItsScrollPosition()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.show();
        QStringList names;
        for (int i = 0; i < 200; ++i)
            names.append(u"frame%1.bmp"_s.arg(i));
        add(form, dialogs, names, 3);
        QScrollBar* bar = form.ListBox1->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum() / 2);
        const int scrolled = bar->value();
        QVERIFY(scrolled > 0);
        QTest::mouseClick(form.Button5, Qt::LeftButton);
        QCOMPARE(bar->value(), scrolled);
    }

    void newListOnAnEmptyListAsksNothing()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.frameList().setGroupNumber(3, 9);
        QTest::mouseClick(form.Button6, Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 0);
        QCOMPARE(form.frameList().groupNumbers()[3], 9);
    }

    void newListAsksBeforeClearing_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("Cancel") << false;
        QTest::newRow("OK") << true;
    }

    void newListAsksBeforeClearing()
    {
        QFETCH(bool, ok);
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.show();
        add(form, dialogs, {small_});
        QTest::mouseClick(form.Button5, Qt::LeftButton);
        clickRow(form, 0);
        form.frameList().setGroupNumber(0, 7);
        QTest::mouseClick(form.CB2, Qt::LeftButton);
        form.Edit4->setText(u"ab"_s);

        dialogs.answerQuestion(ok);
        dialogs.answerSave(Dialogs::SaveAnswer::Discard);
        QTest::mouseClick(form.Button6, Qt::LeftButton);
        QCOMPARE(dialogs.shown.first().text, u"list of bmp will be clear, continue?"_s);
        QCOMPARE(dialogs.shown.first().caption, u"Warning"_s);
        // After OK, the list was never saved: the question about saving it comes next.
        QCOMPARE(dialogs.shown.size(), ok ? 2 : 1);
        QCOMPARE(dialogs.count(Kind::SaveQuestion), ok ? 1 : 0);

        QCOMPARE(form.frameList().size(), ok ? 0u : 2u);
        QCOMPARE(form.ListBox1->count(), ok ? 0 : 2);
        QCOMPARE(form.frameList().groupNumbers()[0], ok ? 0 : 7);
        QCOMPARE(form.Label7->text(), ok ? u"0"_s : u"1"_s);
        QCOMPARE(form.Label8->text(), ok ? u"0"_s : u"1"_s);
        // Settings and the preview picture stay either way.
        QVERIFY(form.CB2->isChecked());
        QCOMPARE(form.Edit4->text(), u"ab"_s);
        QCOMPARE(form.Image1->pixmap().size(), QSize(40, 30));
    }

    void togglingAMarkMovesTheSelectionDown()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.show();
        add(form, dialogs, {u"A"_s, u"B"_s, u"C"_s}, 3);

        clickMark(form, 0);
        QVERIFY(form.frameList().isChecked(0));
        QCOMPARE(form.ListBox1->selectedRow(), 1);
        QCOMPARE(form.frameList().selection(), std::optional<std::size_t>(1));

        form.ListBox1->setFocus();
        QTest::keyClick(form.ListBox1, Qt::Key_Space); // toggles B, moves on to C
        QVERIFY(form.frameList().isChecked(1));
        QCOMPARE(form.ListBox1->selectedRow(), 2);

        QTest::keyClick(form.ListBox1, Qt::Key_Space); // the last entry keeps the selection
        QVERIFY(form.frameList().isChecked(2));
        QCOMPARE(form.ListBox1->selectedRow(), 2);

        clickMark(form, 0);
        QVERIFY(!form.frameList().isChecked(0));
        QCOMPARE(rowMarks(form), (QList<bool>{false, true, true}));
        QCOMPARE(dialogs.shown.size(), 0);
    }

    void previewShowsTheSelectedPicture()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.show();
        add(form, dialogs, {small_, tall_});
        QTest::mouseClick(form.Button5, Qt::LeftButton);

        clickRow(form, 0);
        QCOMPARE(form.Image1->pixmap().size(), QSize(40, 30));
        QVERIFY(form.Image1->hasScaledContents()); // CheckBox1 is checked at start

        QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
        QVERIFY(form.Image1->hasScaledContents()); // takes effect at the next selection
        clickRow(form, 1);
        QCOMPARE(form.Image1->pixmap().size(), QSize(20, 50));
        QVERIFY(!form.Image1->hasScaledContents());
        QCOMPARE(form.Label7->text(), u"2"_s);

        clickRow(form, 2); // a separator keeps the last picture
        QCOMPARE(form.Image1->pixmap().size(), QSize(20, 50));
        QCOMPARE(form.Label7->text(), u"3"_s);
        QCOMPARE(dialogs.shown.size(), 0);
    }

    // After the add dialog was last confirmed with another filter, only the position follows.
    void previewNeedsTheBitmapFilter()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.show();
        dialogs.confirmFiles({small_, tall_}, 3);
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        QCOMPARE(form.OpenDialog1.filterIndex, 3);
        dialogs.cancelFiles(); // a cancel keeps the remembered filter
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        QCOMPARE(form.OpenDialog1.filterIndex, 3);
        QCOMPARE(dialogs.fileDialogs.last().filterIndex, 3);

        clickRow(form, 1);
        QCOMPARE(form.Label7->text(), u"2"_s);
        QVERIFY(form.Image1->pixmap().isNull());
    }

    // A picture the build would refuse is not guessed at: the preview empties and the status line
    // says why, in Polish around the reader's own words; no error box stops the user.
    void unreadablePictureEmptiesThePreviewWithTheReason_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no picture") << QByteArray("not a picture") << u"not a BMP or PNG picture"_s;
        QByteArray bmp = readAll(small_);
        bmp.chop(200); // the pixel rows end early
        QTest::newRow("truncated BMP") << bmp << u"broken.bmp: "_s;
    }
    void unreadablePictureEmptiesThePreviewWithTheReason()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString broken = folder_.filePath(u"broken.bmp"_s);
        writeAll(broken, content);
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.show();
        add(form, dialogs, {small_, broken});
        clickRow(form, 0);
        QCOMPARE(form.Image1->pixmap().size(), QSize(40, 30));
        clickRow(form, 1);
        QCOMPARE(dialogs.shown.size(), 0);
        QVERIFY(form.Image1->pixmap().isNull());
        QCOMPARE(form.Label7->text(), u"2"_s);
        const QString status = form.Gauge1->toolTip();
        QVERIFY2(status.startsWith(u"Nie można pokazać obrazu: "_s) && status.contains(reason), qPrintable(status));
        QVERIFY(status.contains(u"broken.bmp"_s));
        QCOMPARE(form.Gauge1->value(), 0);
        QVERIFY(form.Gauge1->format().startsWith(u"Nie można"_s));

        clickRow(form, 0); // a good picture shows again, and the reason about the other goes
        QCOMPARE(form.Image1->pixmap().size(), QSize(40, 30));
        QVERIFY2(!form.Gauge1->format().startsWith(u"Nie można"_s), qPrintable(form.Gauge1->format()));
    }

    // The preview shows the picture's own colours, as the build reads them.
    void previewShowsThePalettesColours()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.show();
        form.CheckBox1->setChecked(false); // natural size, so pixels can be compared
        add(form, dialogs, {small_});
        clickRow(form, 0);
        const QImage shown = form.Image1->pixmap().toImage();
        const QImage read(small_);
        QCOMPARE(shown.size(), read.size());
        for (const QPoint at : {QPoint(0, 0), QPoint(5, 5), QPoint(39, 29)})
            QCOMPARE(QColor(shown.pixel(at)), QColor(read.pixel(at)));
    }

    // Pictures dropped on the list go in as the add dialog puts them (after the selection, in
    // reverse); a dropped DefList loads as "Wczytaj DefListę" loads it, a faulty one shows the
    // same error box and changes nothing.
    void droppedFilesGoWhereTheDialogPutsThem()
    {
        const CurrentDirectoryGuard guard;
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.show();
        add(form, dialogs, {small_, tall_});
        clickRow(form, 0);
        auto drop = [&form](const QStringList& files) { return dropOnList(form, files); };

        QVERIFY(drop({tall_, small_}));
        QCOMPARE(entryTexts(form), (QStringList{small_, small_, tall_, tall_}));
        QVERIFY(!drop({small_, folder_.filePath(u"notes.txt"_s)})); // not all pictures: refused
        QCOMPARE(entryTexts(form).size(), 4);

        const QString project = folder_.filePath(u"dropped.h3l"_s);
        writeAll(project, (small_ + u"\r\n"_s + kSeparator + u"\r\n"_s).toUtf8());
        dialogs.answerSave(Dialogs::SaveAnswer::Discard); // the dropped pictures were never saved
        QVERIFY(drop({project}));
        QCOMPARE(dialogs.count(Kind::SaveQuestion), 1);
        QCOMPARE(entryTexts(form), (QStringList{small_, kSeparator}));
        QCOMPARE(QDir::currentPath(), folder_.path());
        QCOMPARE(form.Edit1->text(), u"40"_s);

        const QString faulty = folder_.filePath(u"faulty.h3l"_s);
        writeAll(faulty, QByteArray(20, '\n') + "x  999+\r\n");
        drop({faulty});
        QCOMPARE(dialogs.count(Kind::Error), 1);
        QCOMPARE(entryTexts(form), (QStringList{small_, kSeparator}));
    }
};

QTEST_MAIN(MainWindowFrameListTest)
#include "main_window_frame_list_test.moc"
