// What the main window shows of a project besides its entries: the separators' group numbers,
// entries whose file is missing, the lint's findings on the gauge, and error boxes that name the
// entry of the frame they are about.
#include "compile/project_lint.h"
#include "core/group_names.h"
#include "tests/ui/scripted_dialogs.h"
#include "tests/ui/window_test_support.h"
#include "ui/check_list_box.h"
#include "ui/combo_box.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace spritel::ui;
using namespace spritel::ui::test;
using Kind = ScriptedDialogs::Kind;

class MainWindowProjectFactsTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

    // Loads `lines` as a DefList in the test's folder (relative entries are taken from there).
    void load(TForm1& form, const QStringList& lines)
    {
        const QString path = folder_.filePath(u"p.h3l"_s);
        writeAll(path, lines.join(u"\r\n"_s).toUtf8() + "\r\n");
        form.loadDefList(path);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        writeBmp(folder_.path(), u"a.bmp"_s, 20, 16);
        writeBmp(folder_.path(), u"b.bmp"_s, 20, 16);
        writeBmp(folder_.path(), u"far.bmp"_s, 20, 16, 100);
    }

    // The numbers beside the separators are those the build gives: by the creature type's rules
    // or, with type 14, the table's; the rows' texts and the table stay as they are.
    void separatorsShowTheBuildsGroupNumbers_data()
    {
        QTest::addColumn<int>("creatureType");
        QTest::newRow("own numbers (14)") << 14;
        QTest::newRow("counted on, skipping (3)") << 3;
        QTest::newRow("counted on (0)") << 0;
    }
    void separatorsShowTheBuildsGroupNumbers()
    {
        QFETCH(int, creatureType);
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        const CurrentDirectoryGuard guard;
        load(form, {u"a.bmp"_s, u"b.bmp  4+"_s, u"a.bmp"_s, u"b.bmp  9+"_s, u"a.bmp  2+"_s});
        choose(form.ComboBox1, 7);
        choose(form.ComboBox3, creatureType);
        form.showProjectFacts();

        const auto numbers = spritel::groupNumbers(creatureType, form.frameList().groupNumbers(), 3);
        const QList<int> separatorRows{2, 5, 7};
        for (int row = 0; row < form.ListBox1->count(); ++row) {
            const qsizetype k = separatorRows.indexOf(row);
            QCOMPARE(form.ListBox1->rowNote(row), k < 0 ? QString() : u"grupa %1"_s.arg(numbers[static_cast<std::size_t>(k)]));
        }
        QCOMPARE(rowTexts(form), entryTexts(form));
        QCOMPARE(form.ListBox1->item(2)->text(), kSeparator);
        if (creatureType == 14)
            QCOMPARE(form.ListBox1->rowNote(5), u"grupa 9"_s);
    }

    // A missing file is red, found from the project's folder (not the current directory).
    void missingFilesStandOut()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        const CurrentDirectoryGuard guard;
        QDir::setCurrent(QDir::tempPath());
        load(form, {u"a.bmp"_s, u"gone.bmp"_s, u"b.bmp  0+"_s});
        QCOMPARE(form.ListBox1->item(0)->foreground(), QBrush());
        QCOMPARE(form.ListBox1->item(1)->foreground().color(), QColor(200, 0, 0));
        QVERIFY(form.ListBox1->item(1)->toolTip().contains(folder_.filePath(u"gone.bmp"_s)));
        QCOMPARE(form.ListBox1->item(2)->foreground(), QBrush());

        // Back in place, it is shown as the others once the list is shown again.
        writeBmp(folder_.path(), u"gone.bmp"_s, 20, 16);
        form.refreshListBox();
        QCOMPARE(form.ListBox1->item(1)->foreground(), QBrush());
        QFile::remove(folder_.filePath(u"gone.bmp"_s));
    }

    // After a load the gauge counts what the build would stop at or pass over, and its tooltip
    // names each with its entry; a build replaces them with the written file.
    void findingsAreOnTheGaugeUntilTheBuild()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        const CurrentDirectoryGuard guard;
        load(form, {u"a.bmp"_s, u"missing.bmp"_s, u"far.bmp  0+"_s});
        QCOMPARE(form.projectFindings().size(), std::size_t{1});
        QCOMPARE(form.Gauge1->format(), u"Przed tworzeniem: 1 błąd, 0 uwag"_s);
        QVERIFY2(form.Gauge1->toolTip().contains(u"Pozycja 2 (błąd): frame 'missing.bmp': file not found"_s),
                 qPrintable(form.Gauge1->toolTip()));

        // Fixed, the palette check (a setting the user changes) finds the frame it would stop at.
        form.frameList().select(1);
        form.frameList().removeSelected();
        form.refreshListBox();
        QCOMPARE(form.Gauge1->format(), u"%p%"_s);
        QCOMPARE(form.Gauge1->toolTip(), form.Gauge1->toolTip().section(u'\n', 0, 0));
        QTest::mouseClick(form.CheckBox2, Qt::LeftButton);
        QTRY_COMPARE(form.Gauge1->format(), u"Przed tworzeniem: 1 błąd, 0 uwag"_s);
        const QString tip = form.Gauge1->toolTip();
        QVERIFY2(tip.contains(u"Pozycja 2 (błąd): "_s + folder_.filePath(u"far.bmp"_s)
                              + u" (entry 2): another palette than the first frame's"_s),
                 qPrintable(tip));

        // A build takes the gauge over: its written file replaces the findings.
        TForm1::setCheckBox(form.CheckBox2, false);
        QTRY_COMPARE(form.Gauge1->format(), u"%p%"_s);
        form.Edit3->setText(folder_.filePath(u"facts.def"_s));
        form.Button1Click();
        QVERIFY2(form.Gauge1->format().startsWith(u"Zapisano: "_s), qPrintable(form.Gauge1->format()));
        QFile::remove(folder_.filePath(u"facts.def"_s));
    }

    // The error box of a build that cannot read a frame names the entry, before the file's own
    // message as it was.
    void frameErrorNamesItsEntry()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        const CurrentDirectoryGuard guard;
        load(form, {u"a.bmp"_s, u"b.bmp  0+"_s, u"walk3.bmp"_s, u"a.bmp  1+"_s});
        form.Edit3->setText(folder_.filePath(u"out.def"_s));
        form.Button1Click();
        QCOMPARE(dialogs.count(Kind::Error), 1);
        const QString text = dialogs.all(Kind::Error).first().text;
        QVERIFY2(text.startsWith(u"Nie można utworzyć pliku DEF: entry 4: "_s + folder_.filePath(u"walk3.bmp"_s) + u": cannot open file: "_s),
                 qPrintable(text));
        QVERIFY(!QFile::exists(folder_.filePath(u"out.def"_s)));
    }
};

QTEST_MAIN(MainWindowProjectFactsTest)
#include "main_window_project_facts_test.moc"
