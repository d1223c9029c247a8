// Paths in the main window: a DefList named relative to the folder the program started in, its
// relative entries followed when it is saved elsewhere, and frames added to a project named
// from its DefList's folder, so the DefList and its frames can be moved and shared together.
#include "tests/ui/scripted_dialogs.h"
#include "tests/ui/window_test_support.h"
#include "ui/check_list_box.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace spritel::ui;
using namespace spritel::ui::test;
using Kind = ScriptedDialogs::Kind;

namespace {

// Saves the window's project through "Zapisz jako DefListę" as `path` and returns its lines.
QStringList saveAs(TForm1& form, ScriptedDialogs& dialogs, const QString& path)
{
    dialogs.confirmFiles({path});
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    QStringList lines = QString::fromUtf8(readAll(path)).split(u"\r\n"_s);
    lines.removeLast(); // after the last line end
    return lines;
}


} // namespace

class MainWindowPathsTest : public QObject {
    Q_OBJECT

    // root/relA/creature.h3l names walk.bmp and frames/stand.bmp beside it; root/relB is empty.
    QTemporaryDir root_;
    QString relA_;
    QString relB_;

    QString root() const { return QDir(root_.path()).canonicalPath(); }

private slots:
    void initTestCase()
    {
        QVERIFY(root_.isValid());
        QDir(root()).mkpath(u"relA/frames"_s);
        QDir(root()).mkpath(u"relB"_s);
        relA_ = root() + u"/relA"_s;
        relB_ = root() + u"/relB"_s;
        writeBmp(relA_, u"walk.bmp"_s, 30, 40);
        writeBmp(relA_ + u"/frames"_s, u"stand.bmp"_s, 25, 40);
        writeAll(relA_ + u"/creature.h3l"_s, crlfLines({u"walk.bmp"_s, u"frames/stand.bmp  0+"_s}));
    }

    // A DefList named on the command line (or by a recent project, a drop) relative to the
    // folder the program started in loads from there, whatever the dialogs do to the current
    // directory; saved elsewhere it names the same frames, as one loaded by the dialog does.
    void relativeDefListFromTheStartFolder_data()
    {
        QTest::addColumn<QString>("startIn");
        QTest::addColumn<QString>("argument");
        QTest::newRow("from its folder") << u"relA"_s << u"creature.h3l"_s;
        QTest::newRow("from above") << u"."_s << u"relA/creature.h3l"_s;
        QTest::newRow("from beside") << u"relB"_s << u"../relA/creature.h3l"_s;
    }
    void relativeDefListFromTheStartFolder()
    {
        QFETCH(QString, startIn);
        QFETCH(QString, argument);
        const CurrentDirectoryGuard guard;
        QDir::setCurrent(root() + u"/"_s + startIn);
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.openDefListFile(argument);

        QCOMPARE(dialogs.shown.size(), 0);
        QCOMPARE(entryTexts(form), (QStringList{u"walk.bmp"_s, u"frames/stand.bmp"_s, kSeparator}));
        QCOMPARE(form.Edit1->text(), u"30"_s); // the first frame was found
        QCOMPARE(QString::fromStdString(form.project().file.generic_string()), relA_ + u"/creature.h3l"_s);

        const QStringList saved = saveAs(form, dialogs, relB_ + u"/moved-%1.h3l"_s.arg(QTest::currentDataTag()));
        QCOMPARE(saved.mid(15), (QStringList{u"../relA/walk.bmp"_s, u"../relA/frames/stand.bmp  0+"_s}));
        QCOMPARE(entryTexts(form), (QStringList{u"../relA/walk.bmp"_s, u"../relA/frames/stand.bmp"_s, kSeparator}));

        // The same project loaded by the dialog saves the same file.
        ScriptedDialogs other;
        TForm1 loaded(other);
        other.confirmFiles({relA_ + u"/creature.h3l"_s});
        QTest::mouseClick(loaded.Button4, Qt::LeftButton);
        QCOMPARE(saveAs(loaded, other, relB_ + u"/dialog-%1.h3l"_s.arg(QTest::currentDataTag())), saved);
    }

    // Frames added by the add dialog or a drop are named from the DefList's folder once there
    // is one, and in full before; a save elsewhere rewrites them like the loaded ones.
    void addedFramesAreNamedFromTheDefListsFolder()
    {
        const CurrentDirectoryGuard guard;
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.show();
        const QString outside = writeBmp(relB_, u"outside.bmp"_s, 30, 40);
        dialogs.confirmFiles({outside});
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        QCOMPARE(entryTexts(form), QStringList{outside}); // no DefList yet

        dialogs.answerSave(Dialogs::SaveAnswer::Discard);
        form.openDefListFile(relA_ + u"/creature.h3l"_s);
        clickRow(form, 0);
        dialogs.confirmFiles({relA_ + u"/frames/stand.bmp"_s});
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        QVERIFY(dropOnList(form, {outside}));
        QCOMPARE(entryTexts(form), (QStringList{u"walk.bmp"_s, u"../relB/outside.bmp"_s, u"frames/stand.bmp"_s,
                                                u"frames/stand.bmp"_s, kSeparator}));

        const QStringList saved = saveAs(form, dialogs, relB_ + u"/shared.h3l"_s);
        QCOMPARE(saved.mid(15), (QStringList{u"../relA/walk.bmp"_s, u"outside.bmp"_s, u"../relA/frames/stand.bmp"_s,
                                             u"../relA/frames/stand.bmp  0+"_s}));
        QCOMPARE(dialogs.count(Kind::Error), 0);
        QVERIFY(dialogs.unanswered.isEmpty());
    }
};

QTEST_MAIN(MainWindowPathsTest)
#include "main_window_paths_test.moc"
