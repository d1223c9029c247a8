// DefList files from the main window: how a load sets the controls (combo boxes by code, check
// boxes with their handlers, the DEF path and the size boxes), all-or-nothing loading, a
// cancelled load, saving and loading back.
#include "tests/ui/scripted_dialogs.h"
#include "tests/ui/window_test_support.h"
#include "ui/check_list_box.h"
#include "ui/combo_box.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace spritel::ui;
using namespace spritel::ui::test;
using Kind = ScriptedDialogs::Kind;

namespace {

// A settings block followed by three frames in two groups (numbers 3 and 12), frames named
// relative to the DefList's folder.
QStringList projectLines(const QString& fixedSize)
{
    return {u"0"_s,     u"7"_s,    u"other.def"_s, u"TRUE"_s, u"FALSE"_s, fixedSize,  u"450"_s,
            u"400"_s,   u"ab"_s,   u"12"_s,        u"TRUE"_s, u"TRUE"_s,  u"FALSE"_s, u"5"_s,
            u"Auto"_s,  u"walk1.bmp"_s, u"walk2.bmp  3+"_s, u"stand.bmp  12+"_s};
}

} // namespace

class MainWindowDefListTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

    QString writeDefList(const QString& name, const QStringList& lines)
    {
        const QString path = folder_.filePath(name);
        writeAll(path, crlfLines(lines));
        return path;
    }

    static void load(TForm1& form, ScriptedDialogs& dialogs, const QString& path, int filterIndex)
    {
        dialogs.confirmFiles({path}, filterIndex);
        QTest::mouseClick(form.Button4, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        writeBmp(folder_.path(), u"walk1.bmp"_s, 30, 40);
        writeBmp(folder_.path(), u"walk2.bmp"_s, 30, 40);
        writeBmp(folder_.path(), u"stand.bmp"_s, 25, 40);
    }

    void loadSetsTheControlsByTheLoadRules()
    {
        const CurrentDirectoryGuard guard;
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        const QString path = writeDefList(u"project.h3l"_s, projectLines(u"FALSE"_s));
        load(form, dialogs, path, 2);

        QCOMPARE(dialogs.shown.size(), 0);
        QCOMPARE(dialogs.fileDialogs.first().name, u"OpenDialog2"_s);
        QCOMPARE(QDir::currentPath(), QFileInfo(path).absolutePath());

        // Combo boxes chosen by code: the frame type does not overwrite the DEF type, and the
        // creature type keeps its (disabled) state.
        QCOMPARE(form.ComboBox2->currentIndex(), 0);
        QCOMPARE(form.ComboBox1->currentIndex(), 7);
        QCOMPARE(form.ComboBox3->currentIndex(), 12);
        QVERIFY(!form.ComboBox3->isEnabled());
        // Check boxes with their handlers: CB5's box is on, with the loaded number.
        QVERIFY(form.CB2->isChecked() && !form.CB3->isChecked() && form.CheckBox2->isChecked());
        QVERIFY(form.CB5->isChecked() && !form.CB6->isChecked());
        QVERIFY(form.Edit5->isEnabled() && !form.Edit5->isReadOnly());
        QCOMPARE(form.Edit5->text(), u"5"_s);
        QVERIFY(!form.Edit6->isEnabled());
        QCOMPARE(form.Edit6->text(), u"Auto"_s);
        QCOMPARE(form.Edit4->text(), u"ab"_s);
        // The DEF path always goes back to Temp.def; without a fixed size the size boxes show
        // the first frame's size.
        QCOMPARE(form.Edit3->text(), u"Temp.def"_s);
        QVERIFY(!form.CB4->isChecked() && !form.Edit1->isEnabled());
        QCOMPARE(form.Edit1->text(), u"30"_s);
        QCOMPARE(form.Edit2->text(), u"40"_s);

        QCOMPARE(rowTexts(form), (QStringList{u"walk1.bmp"_s, u"walk2.bmp"_s, kSeparator, u"stand.bmp"_s, kSeparator}));
        QCOMPARE(rowMarks(form), QList<bool>(5, false));
        QCOMPARE(form.ListBox1->selectedRow(), -1);
        QCOMPARE(form.Label8->text(), u"2"_s);
        QCOMPARE(form.Label7->text(), u"0"_s);
        QCOMPARE(form.frameList().groupNumbers()[0], 3);
        QCOMPARE(form.frameList().groupNumbers()[1], 12);
    }

    void fixedSizeFromTheFileStays()
    {
        const CurrentDirectoryGuard guard;
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        load(form, dialogs, writeDefList(u"fixed.h3l"_s, projectLines(u"TRUE"_s)), 2);
        QVERIFY(form.CB4->isChecked());
        QVERIFY(form.Edit1->isEnabled() && form.Edit2->isEnabled()); // CB4Click ran
        QCOMPARE(form.Edit1->text(), u"450"_s);
        QCOMPARE(form.Edit2->text(), u"400"_s);
    }

    // The kind comes from the file's text, whichever file type the dialog showed.
    void kindComesFromTheContentNotTheFileType()
    {
        const CurrentDirectoryGuard guard;
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        load(form, dialogs, writeDefList(u"saved.h3l"_s, projectLines(u"FALSE"_s)), 1);
        QCOMPARE(dialogs.count(Kind::Error), 0);
        QCOMPARE(form.frameList().size(), 5u); // 3 frames, 2 separators: no settings line as a frame
        QCOMPARE(form.ComboBox1->currentIndex(), 7);

        const QStringList plain{u"walk1.bmp"_s, u"walk2.bmp  3+"_s};
        load(form, dialogs, writeDefList(u"plain.h3l"_s, plain), 2);
        QCOMPARE(dialogs.count(Kind::Error), 0);
        QCOMPARE(entryTexts(form), (QStringList{u"walk1.bmp"_s, u"walk2.bmp"_s, kSeparator}));
        QCOMPARE(form.ComboBox1->currentIndex(), 7); // a plain list leaves the settings alone
    }

    void faultyFileChangesNothing_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QString>("line");
        QStringList badMarker = projectLines(u"FALSE"_s);
        badMarker.last() = u"stand.bmp  x+"_s;
        QTest::newRow("project with a bad marker") << badMarker << 2 << u"line 18"_s;
        QTest::newRow("group marker without a number")
            << QStringList{u"walk1.bmp"_s, u"walk2.bmp"_s, u"stand.bmx  x+"_s} << 1 << u"line 3"_s;
    }

    void faultyFileChangesNothing()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, filterIndex);
        QFETCH(QString, line);
        const CurrentDirectoryGuard guard;
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.frameList().append("mine.bmp");
        form.frameList().appendSeparator();
        form.frameList().setGroupNumber(0, 5);
        form.refreshListBox();
        form.SeparatorRefresh();
        form.Edit3->setText(u"mine.def"_s);
        form.Edit1->setText(u"11"_s);

        dialogs.answerSave(Dialogs::SaveAnswer::Discard); // the list above was never saved
        load(form, dialogs, writeDefList(u"faulty.h3l"_s, lines), filterIndex);
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.shown.first().kind, Kind::SaveQuestion);
        QCOMPARE(dialogs.shown.last().kind, Kind::Error);
        // Polish around the reader's own words.
        QVERIFY(dialogs.shown.last().text.startsWith(u"Nie można wczytać DefListy: "_s));
        QVERIFY2(dialogs.shown.last().text.contains(u"faulty.h3l"_s), qPrintable(dialogs.shown.last().text));
        QVERIFY2(dialogs.shown.last().text.contains(line), qPrintable(dialogs.shown.last().text));

        QCOMPARE(rowTexts(form), (QStringList{u"mine.bmp"_s, kSeparator}));
        QCOMPARE(form.frameList().groupNumbers()[0], 5);
        QCOMPARE(form.Edit3->text(), u"mine.def"_s);
        QCOMPARE(form.Edit1->text(), u"11"_s);
        QCOMPARE(form.ComboBox1->currentIndex(), 2);
        QCOMPARE(form.Label8->text(), u"1"_s);
    }

    void cancelledLoadResetsTheDefPathAndTheSize()
    {
        const CurrentDirectoryGuard guard;
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.frameList().append(folder_.filePath(u"stand.bmp"_s).toStdString());
        form.refreshListBox();
        form.Edit3->setText(u"mine.def"_s);

        // The list was never saved: each load asks first.
        dialogs.answerSave(Dialogs::SaveAnswer::Discard);
        dialogs.answerSave(Dialogs::SaveAnswer::Discard);
        dialogs.cancelFiles();
        QTest::mouseClick(form.Button4, Qt::LeftButton);
        QCOMPARE(form.Edit3->text(), u"Temp.def"_s);
        QCOMPARE(form.Edit1->text(), u"25"_s);
        QCOMPARE(form.frameList().size(), 1u);

        // With a fixed size the size boxes keep what they hold.
        QTest::mouseClick(form.CB4, Qt::LeftButton);
        form.Edit1->setText(u"450"_s);
        dialogs.cancelFiles();
        QTest::mouseClick(form.Button4, Qt::LeftButton);
        QCOMPARE(form.Edit1->text(), u"450"_s);
        QCOMPARE(dialogs.count(Kind::SaveQuestion), 2);
        QCOMPARE(dialogs.shown.size(), 2);
    }

    // Nothing of the last project stays on show after a load: its preview picture, its build's
    // progress and the file it wrote (gauge text and tooltip).
    void loadStartsWithAFreshGaugeAndPreview()
    {
        const CurrentDirectoryGuard guard;
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.show();
        const QString project = writeDefList(u"fresh.h3l"_s, {u"walk1.bmp"_s, u"walk2.bmp  0+"_s});
        load(form, dialogs, project, 1);
        clickRow(form, 0);
        QVERIFY(!form.Image1->pixmap().isNull());
        QTemporaryDir output;
        form.Edit3->setText(output.filePath(u"fresh.def"_s));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY2(form.Gauge1->format().startsWith(u"Zapisano: "_s), qPrintable(form.Gauge1->format()));
        const QString startToolTip = TForm1(dialogs).Gauge1->toolTip();
        QVERIFY(form.Gauge1->toolTip() != startToolTip);

        dialogs.answerSave(Dialogs::SaveAnswer::Discard); // the DEF path was changed
        load(form, dialogs, project, 1);
        QCOMPARE(form.Gauge1->value(), 0);
        QCOMPARE(form.Gauge1->format(), u"%p%"_s);
        QCOMPARE(form.Gauge1->toolTip(), startToolTip);
        QVERIFY(form.Image1->pixmap().isNull());
        QCOMPARE(dialogs.count(Kind::Error), 0);
    }

    // The gauge's reset for a build that ended without a DEF.
    void resetGaugeGoesBackToTheStart()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        const QString startToolTip = form.Gauge1->toolTip();
        form.Gauge1->setValue(40);
        form.Gauge1->setFormat(u"Zapisano: x.def"_s);
        form.Gauge1->setToolTip(u"x.def"_s);
        form.resetGauge();
        QCOMPARE(form.Gauge1->value(), 0);
        QCOMPARE(form.Gauge1->format(), u"%p%"_s);
        QCOMPARE(form.Gauge1->toolTip(), startToolTip);
    }

    void saveWritesTheProjectBesideTheChosenName()
    {
        const CurrentDirectoryGuard guard;
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton); // an empty list: no dialog at all
        QCOMPARE(dialogs.fileDialogs.size(), 0);

        for (const char* entry : {"C:\\art\\walk1.bmp", "C:\\art\\walk2.BMP"})
            form.frameList().append(entry);
        form.frameList().appendSeparator();
        form.frameList().append("C:\\art\\stand1.bmp");
        form.frameList().appendSeparator();
        form.frameList().setGroupNumber(1, 1);
        form.refreshListBox();
        choose(form.ComboBox1, 7);
        QTest::mouseClick(form.CB4, Qt::LeftButton);
        form.Edit1->setText(u"450"_s);
        form.Edit2->setText(u"400"_s);

        QTemporaryDir target;
        dialogs.confirmFiles({target.filePath(u"proj"_s)});
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);

        QCOMPARE(dialogs.shown.size(), 0);
        const FileDialog& shown = dialogs.fileDialogs.first();
        QCOMPARE(shown.name, u"SaveDialog2"_s);
        QCOMPARE(shown.fileName, u"Temp.h3l"_s);
        QVERIFY(!shown.keepCurrentDir && shown.createPrompt);
        QCOMPARE(QDir::currentPath(), QDir(target.path()).absolutePath());
        const QStringList expected = {
            u"0"_s,    u"7"_s,     u"Temp.def"_s, u"FALSE"_s, u"FALSE"_s, u"TRUE"_s, u"450"_s,
            u"400"_s,  QString(),  u"0"_s,        u"FALSE"_s, u"FALSE"_s, u"FALSE"_s, u"Auto"_s,
            u"Auto"_s, u"C:\\art\\walk1.bmp"_s,   u"C:\\art\\walk2.BMP  0+"_s, u"C:\\art\\stand1.bmp  1+"_s};
        QCOMPARE(readAll(target.filePath(u"proj.H3L"_s)), crlfLines(expected));
        QVERIFY(!QFileInfo::exists(target.filePath(u"proj"_s)));
    }

    void savedProjectLoadsBack()
    {
        const CurrentDirectoryGuard guard;
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        load(form, dialogs, writeDefList(u"source.h3l"_s, projectLines(u"TRUE"_s)), 2);
        form.Edit3->setText(u"kept.def"_s);
        clickMark(form, 1);
        const auto entries = entryTexts(form);
        const auto settings = form.settingsFromControls();

        dialogs.confirmFiles({folder_.filePath(u"copy"_s)});
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        dialogs.answerQuestion(true);
        QTest::mouseClick(form.Button6, Qt::LeftButton);
        QVERIFY(form.frameList().empty());

        TForm1 other(dialogs);
        load(other, dialogs, folder_.filePath(u"copy.H3L"_s), 2);
        QCOMPARE(entryTexts(other), entries);
        // The check mark comes back on its row, in the list and on the screen.
        for (int row = 0; row < other.ListBox1->count(); ++row) {
            QCOMPARE(other.frameList().isChecked(static_cast<std::size_t>(row)), row == 1);
            QCOMPARE(other.ListBox1->item(row)->checkState(), row == 1 ? Qt::Checked : Qt::Unchecked);
        }
        QCOMPARE(other.frameList().groupNumbers()[1], 12);
        auto loaded = other.settingsFromControls();
        QCOMPARE(loaded.defPath, std::string("Temp.def")); // a load always resets the DEF path
        loaded.defPath = settings.defPath;
        QVERIFY(loaded == settings);
        QCOMPARE(dialogs.count(Kind::Error), 0);
        QVERIFY(dialogs.unanswered.isEmpty());
    }
    // A DefList saved by a Polish Windows program (Windows-1250) loads with its Polish letters,
    // and a save writes it back in Windows-1250.
    void windows1250ProjectLoadsAndSavesBackSo()
    {
        const CurrentDirectoryGuard guard;
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        const QByteArray blade1250("\x9F" "d\x9F" "b\xB3o01.bmp");
        writeBmp(folder_.path(), u"\u017Ad\u017Ab\u0142o01.bmp"_s, 30, 40); // found: its size fills the boxes
        writeAll(folder_.filePath(u"polish.h3l"_s), blade1250 + "  0+\r\n");
        load(form, dialogs, folder_.filePath(u"polish.h3l"_s), 2);
        QCOMPARE(entryTexts(form).first(), u"\u017Ad\u017Ab\u0142o01.bmp"_s);
        // The user is told how the file was read.
        QCOMPARE(dialogs.count(Kind::Message), 1);
        QVERIFY2(dialogs.shown.last().text.contains(u"wczytano go jako Windows-1250"_s), qPrintable(dialogs.shown.last().text));

        dialogs.confirmFiles({folder_.filePath(u"polish-copy"_s)});
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        const QByteArray saved = readAll(folder_.filePath(u"polish-copy.H3L"_s));
        QVERIFY2(saved.contains(blade1250 + "  0+\r\n"), saved.constData());
        QCOMPARE(dialogs.count(Kind::Message), 1); // written as it was read: nothing to say

        // A frame whose name Windows-1250 cannot hold: the file is written in UTF-8, and the user
        // is told so.
        dialogs.confirmFiles({writeBmp(folder_.path(), u"\u65E5.bmp"_s, 30, 40)});
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        dialogs.confirmFiles({folder_.filePath(u"polish-utf8"_s)});
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        QVERIFY(readAll(folder_.filePath(u"polish-utf8.H3L"_s)).contains("\xE6\x97\xA5.bmp"));
        QCOMPARE(dialogs.count(Kind::Message), 2);
        QVERIFY2(dialogs.shown.last().text.contains(u"zapisano w UTF-8"_s), qPrintable(dialogs.shown.last().text));
        QCOMPARE(dialogs.count(Kind::Error), 0);
        QVERIFY(dialogs.unanswered.isEmpty());
    }

    // With a store, the dialogs open where they were last confirmed and the right button of
    // "Wczytaj DefListę" lists the last projects in a later run; one of them loads from there.
    void foldersAndProjectsAreRememberedBetweenRuns()
    {
        const CurrentDirectoryGuard guard;
        QTemporaryDir store;
        const QString storeFile = store.filePath(u"spritel.conf"_s);
        auto remembering = [&storeFile](TForm1& form) {
            form.rememberBetweenRuns(std::make_unique<QSettings>(storeFile, QSettings::IniFormat));
        };
        const QString project = writeDefList(u"remembered.h3l"_s, projectLines(u"FALSE"_s));
        {
            ScriptedDialogs dialogs;
            TForm1 form(dialogs);
            remembering(form);
            QCOMPARE(form.OpenDialog2.fileName, u"*.h3l"_s);
            load(form, dialogs, project, 1);
            dialogs.confirmFiles({writeBmp(store.path(), u"extra.bmp"_s, 30, 40)});
            QTest::mouseClick(form.Button2, Qt::LeftButton);
        }
        QDir::setCurrent(QDir::tempPath());
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        remembering(form);
        QCOMPARE(QFileInfo(form.OpenDialog2.fileName).absolutePath(), QFileInfo(project).absolutePath());
        QCOMPARE(QFileInfo(form.OpenDialog1.fileName).absolutePath(), QFileInfo(storeFile).absolutePath());
        QCOMPARE(QFileInfo(form.SaveDialog1.fileName).fileName(), u"Temp.def"_s); // never confirmed

        std::unique_ptr<QMenu> menu(form.recentProjectsMenu());
        const QList<QAction*> actions = menu->actions();
        QVERIFY(actions.first()->text().contains(u"remembered.h3l"_s));
        actions.first()->trigger();
        QCOMPARE(entryTexts(form), (QStringList{u"walk1.bmp"_s, u"walk2.bmp"_s, kSeparator, u"stand.bmp"_s, kSeparator}));
        QCOMPARE(QDir::currentPath(), QFileInfo(project).absolutePath());
        QCOMPARE(dialogs.shown.size(), 0);

        actions.last()->trigger(); // forgets them
        std::unique_ptr<QMenu> empty(form.recentProjectsMenu());
        QVERIFY(!empty->actions().first()->isEnabled());
    }
};

QTEST_MAIN(MainWindowDefListTest)
#include "main_window_deflist_test.moc"
