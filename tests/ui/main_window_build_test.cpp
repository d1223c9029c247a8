// The build button: the DEF file equals the core's build of the same project, progress and the
// group count, the list's final separator, palette warnings, silent stops, and failures that
// show one error box and keep the earlier DEF file.
#include "compile/def_build.h"
#include "core/file_io.h"
#include "core/output_file.h"
#include "core/png_writer.h"
#include "tests/ui/scripted_dialogs.h"
#include "tests/ui/window_test_support.h"
#include "ui/check_list_box.h"
#include "ui/combo_box.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QShortcut>
#include <QTimer>
#include <QtTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace spritel::ui;
using namespace spritel::ui::test;
using Kind = ScriptedDialogs::Kind;

namespace {

// Appends to the form's list without clearing it, turning "-" into a separator entry. The list is
// changed directly, not through the window's controls, so the list box and the separators are
// refreshed before a test reads rows or clicks.
void fill(TForm1& form, const QStringList& entries)
{
    for (const QString& entry : entries)
        form.frameList().append(entry == u"-"_s ? spritel::kSeparatorText : entry.toStdString());
    form.refreshListBox();
    form.SeparatorRefresh();
}

} // namespace

// Qt Test runs initTestCase once, and init before each test and each data row. The bitmaps are
// shared by the tests; the current directory belongs to the whole process, so init sets it anew,
// whatever the test before did with it.
class MainWindowBuildTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QString first_;
    QString otherPalette_;
    QString notes_;

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        first_ = writeBmp(folder_.path(), u"a1.bmp"_s, 20, 16);
        // The returned path is not kept: tests name this bitmap "a2.bmp", to have an entry that
        // depends on the current directory.
        writeBmp(folder_.path(), u"a2.bmp"_s, 24, 16);
        otherPalette_ = writeBmp(folder_.path(), u"far.bmp"_s, 20, 16, 100);
        notes_ = folder_.filePath(u"notes.bmp"_s);
        writeAll(notes_, "not a bitmap");
    }

    // Each test starts in the frames' folder, without a DEF file there.
    void init()
    {
        QDir::setCurrent(folder_.path());
        // The name is relative, so the directory must be set first. A Temp.def left by a test that
        // builds would fail those that expect no DEF file.
        QFile::remove(u"Temp.def"_s);
    }

    void buildEqualsTheCoreBuild()
    {
        const CurrentDirectoryGuard guard;
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        // A relative entry and the relative "Temp.def" are taken from the current directory.
        fill(form, {first_, u"-"_s, u"a2.bmp"_s, first_});
        // The numbers belong to groups, counted from 0, so they are set after fill has placed the
        // separator: the entry before it goes into group 1, the two after it into group 4.
        form.frameList().setGroupNumber(0, 1);
        form.frameList().setGroupNumber(1, 4);
        choose(form.ComboBox1, 7);
        choose(form.ComboBox3, 14);
        QTest::mouseClick(form.CB2, Qt::LeftButton);
        QTest::mouseClick(form.CB5, Qt::LeftButton);
        form.Edit5->setText(u"3"_s);
        form.Edit4->setText(u"ab"_s);
        QList<int> gauge;
        // Connected once the controls are set, so just the builds' values are noted. valueChanged
        // is silent when the value stays the same, so a repeated report leaves no entry. The five
        // list entries take the gauge from 15 to 25: 17, 19, 21, 23, 25.
        connect(form.Gauge1, &QProgressBar::valueChanged, this, [&gauge](int value) { gauge.append(value); });

        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 0);

        // This list has no final separator, while the window adds one to its own, so equal files
        // also show that the separator changes nothing in the DEF.
        spritel::FrameList expectedList;
        for (const QString& entry : {first_, kSeparator, u"a2.bmp"_s, first_})
            expectedList.append(entry.toStdString());
        expectedList.setGroupNumber(0, 1);
        expectedList.setGroupNumber(1, 4);
        // Repeats by hand what was chosen in the window, so a control set differently above needs
        // its setting changed here as well.
        spritel::BuildSettings settings;
        settings.frameType = 0;
        settings.defType = 7;
        settings.creatureType = 14;
        settings.shadow = true;
        settings.nameMask = "ab";
        settings.offsetXOn = true;
        settings.offsetX = "3";
        const QString expectedPath = folder_.filePath(u"expected.def"_s);
        spritel::BuildReporter quiet;
        // A relative path, taken from the project's folder, so the file lands at expectedPath and
        // not over the window's Temp.def.
        settings.defPath = "expected.def";
        spritel::Project expected;
        expected.frames = expectedList;
        expected.settings = settings;
        expected.folder = spritel::pathFromText(folder_.path().toStdString());
        spritel::buildDef(expected, quiet);
        const QByteArray built = readAll(folder_.filePath(u"Temp.def"_s));
        // Checked first, because two empty results would compare equal and prove nothing.
        QVERIFY(!built.isEmpty());
        QCOMPARE(built, readAll(expectedPath));

        QCOMPARE(rowTexts(form), (QStringList{first_, kSeparator, u"a2.bmp"_s, first_, kSeparator}));
        QCOMPARE(form.Label8->text(), u"2"_s);
        // A step of 2 for each of the five entries, the final separator included.
        QCOMPARE(gauge, (QList<int>{1, 5, 10, 12, 15, 17, 19, 21, 23, 25, 35, 45, 55, 65, 100, 0}));

        QTest::mouseClick(form.Button1, Qt::LeftButton); // a second build: still one final separator
        QCOMPARE(form.frameList().size(), 5u);
        QCOMPARE(readAll(folder_.filePath(u"Temp.def"_s)), built);
    }

    // The build runs beside the event loop: timers fire and the window repaints throughout,
    // while clicks made meanwhile (here on the build button itself and on a check box) act on
    // nothing; after the build the window takes input again.
    void windowStaysResponsiveButTakesNoInputDuringABuild()
    {
        const CurrentDirectoryGuard guard;
        QTemporaryDir many;
        QStringList entries;
        // 120 bitmaps of 300 x 300 keep the build going long enough for the timer to fire more
        // than once.
        for (int i = 0; i < 120; ++i)
            entries.append(writeBmp(many.path(), u"f%1.bmp"_s.arg(i), 300, 300));
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        fill(form, entries);
        int buildsStarted = 0;
        // 1 is the first value the gauge takes in a build, as the sequence in the test above
        // shows, so counting it counts the builds.
        connect(form.Gauge1, &QProgressBar::valueChanged, this, [&](int value) { buildsStarted += value == 1; });

        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] {
            // Only the first tick clicks, while the click on Button1 that started the build is
            // still being handled; later ticks are merely counted.
            if (ticks++ == 0) {
                QTest::mouseClick(form.Button1, Qt::LeftButton);
                QTest::mouseClick(form.CB2, Qt::LeftButton);
                QShortcutEvent openDef(QKeySequence(u"Ctrl+D"_s), 0);
                QCoreApplication::sendEvent(form.findChild<QShortcut*>(u"OpenDefShortcut"_s), &openDef);
            }
        });
        // An interval of 0 fires whenever the event loop has nothing else waiting, so the ticks
        // show that the loop is turning. The click below returns when the build is over, which is
        // why the checks can follow it at once.
        ticker.start(0);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        ticker.stop();

        QVERIFY(ticks > 1);
        QCOMPARE(buildsStarted, 1);
        QVERIFY(!form.CB2->isChecked());
        QVERIFY(QFileInfo::exists(u"Temp.def"_s));
        QCOMPARE(dialogs.shown.size(), 0);
        QCOMPARE(dialogs.fileDialogs.size(), 0); // Ctrl+D asked for no DEF file
        QTest::mouseClick(form.CB2, Qt::LeftButton);
        QVERIFY(form.CB2->isChecked());
    }

    void failingBuildKeepsTheEarlierDef_data()
    {
        QTest::addColumn<QString>("entry");
        // A width of "0" tells the test to leave the canvas fields alone; the next column is the
        // text the error box must mention.
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("named");
        QTest::newRow("a frame that is not a bitmap") << u"notes.bmp"_s << u"0"_s << u"notes.bmp"_s;
        QTest::newRow("a canvas width that is not a number") << u"a2.bmp"_s << u"4x"_s << u"4x"_s;
    }

    void failingBuildKeepsTheEarlierDef()
    {
        QFETCH(QString, entry);
        QFETCH(QString, width);
        QFETCH(QString, named);
        const CurrentDirectoryGuard guard;
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        QTemporaryDir output;
        // The folder holds nothing else, so the listing after the failure would reveal a
        // half-written or temporary file beside out.def.
        const QString def = output.filePath(u"out.def"_s);
        writeAll(def, "earlier");
        form.Edit3->setText(def);
        fill(form, {first_, entry, u"-"_s});
        if (width != u"0"_s) {
            // The height given below is a valid number, so the width is what makes this build
            // fail.
            QTest::mouseClick(form.CB4, Qt::LeftButton);
            form.Edit1->setText(width);
            form.Edit2->setText(u"16"_s);
        }

        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().kind, Kind::Error);
        QVERIFY2(dialogs.shown.first().text.contains(named), qPrintable(dialogs.shown.first().text));
        QVERIFY(dialogs.shown.first().text.startsWith(u"Nie można utworzyć pliku DEF: "_s));
        QCOMPARE(readAll(def), QByteArray("earlier"));
        QCOMPARE(QDir(output.path()).entryList(QDir::Files), QStringList{u"out.def"_s});
        // The gauge does not stay where the build stopped.
        QCOMPARE(form.Gauge1->value(), 0);

        // The window stays usable: mend the project and build again.
        form.frameList().select(1);
        // Brings the selection made in the list, index 1, which is the entry from the data row,
        // into the list box before Button3 acts on it. The first data row can build again only
        // without notes.bmp.
        form.refreshListBox();
        QTest::mouseClick(form.Button3, Qt::LeftButton);
        if (form.CB4->isChecked())
            QTest::mouseClick(form.CB4, Qt::LeftButton);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        // This is still the one error of the failed build, so the second build has added none.
        QCOMPARE(dialogs.count(Kind::Error), 1);
        QVERIFY(readAll(def) != QByteArray("earlier"));
    }

    void defPathNamingAFrameIsRefused()
    {
        const CurrentDirectoryGuard guard;
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        fill(form, {first_, u"a2.bmp"_s, u"-"_s});
        form.Edit3->setText(u"a2.bmp"_s); // the current directory is the frames' folder
        const QByteArray bitmap = readAll(folder_.filePath(u"a2.bmp"_s));

        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().kind, Kind::Error);
        // The message counts entries from 1, so a2.bmp at index 1 is entry 2.
        QVERIFY2(dialogs.shown.first().text.contains(u"bitmap of entry 2 (a2.bmp)"_s),
                 qPrintable(dialogs.shown.first().text));
        QCOMPARE(readAll(folder_.filePath(u"a2.bmp"_s)), bitmap);
    }

    // A project with relative entries keeps building the same DEF file after "Zapisz jako
    // DefListę" into another folder, in the window and with the command line, wherever the
    // current directory is.
    void projectSavedElsewhereBuildsTheSameDef()
    {
        const CurrentDirectoryGuard guard;
        QTemporaryDir root;
        QDir(root.path()).mkpath(u"art/walk"_s);
        QDir(root.path()).mkpath(u"saved/here"_s);
        const QString art = root.filePath(u"art"_s);
        writeBmp(art + u"/walk"_s, u"w1.bmp"_s, 20, 16);
        writeBmp(art + u"/walk"_s, u"w2.bmp"_s, 22, 16);
        writeBmp(art, u"stand.bmp"_s, 20, 18);
        writeAll(art + u"/proj.h3l"_s, "walk/w1.bmp\r\nwalk/w2.bmp  0+\r\nstand.bmp  2+\r\n");
        QDir::setCurrent(root.path()); // neither the project's folder nor the saved one

        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.loadDefList(art + u"/proj.h3l"_s);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(dialogs.count(Kind::Error), 0);
        const QString def = art + u"/Temp.def"_s; // the DEF path is taken from the project's folder
        const QByteArray first = readAll(def);
        QVERIFY(!first.isEmpty());
        QCOMPARE(form.Gauge1->toolTip(), QFileInfo(def).absoluteFilePath());

        dialogs.confirmFiles({root.filePath(u"saved/here/copy"_s)});
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        const QString saved = root.filePath(u"saved/here/copy.H3L"_s);
        // From saved/here the way to the frames goes up two folders to the root and down into art,
        // so walk/w1.bmp becomes ../../art/walk/w1.bmp. The DEF path is rewritten in the same way.
        QVERIFY(readAll(saved).contains("../../art/walk/w1.bmp\r\n../../art/walk/w2.bmp  0+\r\n"));
        QCOMPARE(form.Edit3->text(), u"../../art/Temp.def"_s);

        // Removed so that the comparison below reads a newly built file; the directory is moved as
        // well, to show that the paths hang on the project's folder alone.
        QFile::remove(def);
        QDir::setCurrent(QDir::tempPath());
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(dialogs.count(Kind::Error), 0);
        QCOMPARE(readAll(def), first);

        QProcess spritel;
        // Builds the saved project into a file of its own with the command-line program, so equal
        // bytes show that it resolves the project's paths as the window does.
        spritel.start(QStringLiteral(SPRITEL_BINARY), {u"build"_s, saved, u"-o"_s, root.filePath(u"cli.def"_s), u"-q"_s});
        QVERIFY(spritel.waitForFinished(60000));
        QCOMPARE(spritel.exitCode(), 0);
        QCOMPARE(readAll(root.filePath(u"cli.def"_s)), first);
    }

    // True-colour frames without an 8-bit frame: the window asks once for a palette file.
    void trueColourFramesAskForAPalette()
    {
        const CurrentDirectoryGuard guard;
        QTemporaryDir output;
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        spritel::RgbaImage render(6, 5);
        // A pixel takes four bytes, hence the step of 4: red and alpha become 200, green and blue
        // keep their initial value.
        for (std::size_t i = 0; i < render.pixels.size(); i += 4)
            render.pixels[i] = render.pixels[i + 3] = 200;
        const QString png = output.filePath(u"render.png"_s);
        spritel::writeFileAtomically(spritel::pathFromText(png.toStdString()), spritel::encodePng(render));
        form.Edit3->setText(output.filePath(u"render.def"_s));
        fill(form, {png, u"-"_s});

        QTest::mouseClick(form.Button1, Qt::LeftButton); // cancelled: nothing built
        QCOMPARE(dialogs.count(Kind::Message), 1);
        QCOMPARE(dialogs.fileDialogs.last().name, u"PaletteDialog"_s);
        QVERIFY(!QFileInfo::exists(output.filePath(u"render.def"_s)));

        // The answer is an 8-bit bitmap to take the palette from; it must be set before the click,
        // which opens the dialog.
        dialogs.confirmFiles({first_});
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(dialogs.count(Kind::Error), 0);
        QVERIFY(QFileInfo::exists(output.filePath(u"render.def"_s)));
        QVERIFY(form.Gauge1->toolTip().contains(u"Klatki w pełnym kolorze: 1"_s));

        const int asked = dialogs.fileDialogs.size();
        QTest::mouseClick(form.Button1, Qt::LeftButton); // the palette is kept for the next build
        QCOMPARE(dialogs.fileDialogs.size(), asked);
    }

    void emptyListAsksForFiles()
    {
        const CurrentDirectoryGuard guard;
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().kind, Kind::Message);
        QCOMPARE(dialogs.shown.first().text, u"Please enter files for compile"_s);
        QCOMPARE(dialogs.shown.first().caption, u"!Atantion"_s);
        QVERIFY(!QFileInfo::exists(u"Temp.def"_s));
    }

    void paletteWarningsAskWhetherToGoOn_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("Cancel") << false;
        QTest::newRow("OK") << true;
    }

    void paletteWarningsAskWhetherToGoOn()
    {
        QFETCH(bool, ok);
        const CurrentDirectoryGuard guard;
        QTemporaryDir output;
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        const QString def = output.filePath(u"checked.def"_s);
        form.Edit3->setText(def);
        // Positions count the separators too: the other palette stands at 2 and, after the
        // separator at 3, at 4, which are the numbers the warnings name.
        fill(form, {first_, otherPalette_, u"-"_s, otherPalette_, u"-"_s});
        QTest::mouseClick(form.CheckBox2, Qt::LeftButton);
        dialogs.answerQuestion(ok);

        QTest::mouseClick(form.Button1, Qt::LeftButton);
        const QList<ScriptedDialogs::Shown> warnings = dialogs.all(Kind::Message);
        QCOMPARE(warnings.size(), 2);
        QCOMPARE(warnings[0].text, u"Wrong palette in 2 Frame"_s);
        QCOMPARE(warnings[1].text, u"Wrong palette in 4 Frame"_s);
        QCOMPARE(warnings[0].caption, u"Atantion!"_s);
        // The question comes last, after both warnings, so one answer decides for all the frames:
        // OK builds the DEF file, Cancel leaves none.
        QCOMPARE(dialogs.shown.last().kind, Kind::Question);
        QCOMPARE(dialogs.shown.last().text, u"Do you wnat continue?"_s);
        QCOMPARE(dialogs.shown.last().caption, u"!Atantion"_s);
        QCOMPARE(QFileInfo::exists(def), ok);
        QCOMPARE(dialogs.count(Kind::Error), 0);
    }

    // Typed text leaves no frame type chosen: the build stops without a word and changes nothing.
    void noChosenTypeStopsSilently()
    {
        const CurrentDirectoryGuard guard;
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        fill(form, {first_});
        QTest::keyClicks(form.ComboBox2->lineEdit(), u"?"_s);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 0);
        // A build that goes ahead adds a final separator, so a size of still 1 shows that this one
        // stopped before touching the list.
        QCOMPARE(form.frameList().size(), 1u);
        QCOMPARE(form.Gauge1->value(), 0);
        QVERIFY(!QFileInfo::exists(u"Temp.def"_s));
    }
};

QTEST_MAIN(MainWindowBuildTest)
#include "main_window_build_test.moc"
