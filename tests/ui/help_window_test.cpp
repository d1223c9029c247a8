// The help window: its own text, a "help.txt" from the start directory replacing it (in UTF-8 or
// the Windows code page of Polish files), and when that file is read.
#include "tests/ui/scripted_dialogs.h"
#include "ui/Unit3.h"
#include "ui/window_placement.h"
#include "ui/back2.h"
#include "ui/help_text.h"
#include "ui/windows1250.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using spritel::ui::TForm1;
using spritel::ui::TForm3;
using Dialogs = spritel::ui::test::ScriptedDialogs;
using Kind = Dialogs::Kind;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT

private:
    QString startDir_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<Dialogs> dialogs_;
    std::unique_ptr<TForm1> form_;

    // The help window as the program makes it: through the main window, hidden.
    TForm3& helpWindow()
    {
        form_->createHelpWindow();
        auto* help = qobject_cast<TForm3*>(form_->helpWindow());
        Q_ASSERT(help);
        return *help;
    }

    QString helpFile() const { return folder_->filePath(u"help.txt"_s); }

private slots:
    // Beside the main window where it fits, else on its other side, and always inside the screen.
    void helpWindowGoesBesideTheMainWindowOnTheScreen()
    {
        using spritel::ui::besideWithin;
        const QRect wide(0, 0, 1920, 1080), small(0, 0, 1366, 768);
        const QSize help(827, 610);
        QCOMPARE(besideWithin(QRect(10, 20, 660, 500), help, wide).topLeft(), QPoint(670, 20));
        QCOMPARE(besideWithin(QRect(1100, 20, 660, 500), help, wide).topLeft(), QPoint(273, 20));
        QCOMPARE(besideWithin(QRect(10, 400, 660, 500), help, small).topLeft(), QPoint(539, 158)); // clamped
        QCOMPARE(besideWithin(QRect(0, 0, 660, 500), QSize(2000, 900), small).topLeft(), QPoint(0, 0));
        QVERIFY(!helpWindow().parentWidget()); // not kept above the main one
    }

    void initTestCase() { startDir_ = QDir::currentPath(); }

    // Every test starts the program in a folder of its own, which is the start directory.
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        QDir::setCurrent(folder_->path());
        dialogs_ = std::make_unique<Dialogs>();
        form_ = std::make_unique<TForm1>(*dialogs_);
    }

    void cleanup()
    {
        form_.reset();
        dialogs_.reset();
        QDir::setCurrent(startDir_);
        folder_.reset();
    }

    void theWindowAsDesigned()
    {
        TForm3& help = helpWindow();
        QVERIFY(!help.isVisible());
        QCOMPARE(help.windowTitle(), u"Pomoc programu Spritel"_s);
        QCOMPARE(help.size(), QSize(827, 579));
        QCOMPARE(help.minimumSize(), help.maximumSize());
        QCOMPARE(help.Image1->geometry(), QRect(0, 0, 409, 579));
        QCOMPARE(help.Memo1->geometry(), QRect(409, 0, 418, 579));
        QVERIFY(help.Memo1->isReadOnly());
        QVERIFY(!help.Image1->hasScaledContents());
        QVERIFY(!help.Image1->pixmap().isNull()); // the picture is built into the program
        QCOMPARE(help.Image1->pixmap().height(), 579);
    }

    void theBuiltInTextHas47LinesInParagraphs()
    {
        TForm3& help = helpWindow();
        help.show();
        const QStringList lines = help.memoLines();
        QCOMPARE(lines, spritel::ui::builtInHelpLines());
        QCOMPARE(lines.size(), 47);

        // Numbered paragraphs in order, each followed by sub-items (a tab, a letter and ")") and
        // one empty line; two empty lines after 19, the thanks, an empty line, the contact line.
        const QStringList numbers = {u"1"_s,  u"2"_s,  u"4"_s,  u"5"_s,  u"6"_s,  u"7"_s,  u"8"_s,
                                     u"8*"_s, u"9"_s,  u"10"_s, u"11"_s, u"12"_s, u"13"_s, u"14"_s,
                                     u"15"_s, u"16"_s, u"17"_s, u"18"_s, u"19"_s};
        const QRegularExpression subItem(u"^\\t[a-z]\\) \\S"_s);
        qsizetype line = 0;
        for (const QString& number : numbers) {
            QVERIFY2(lines[line].startsWith(number + u") "_s), qPrintable(lines[line]));
            ++line;
            while (subItem.match(lines[line]).hasMatch())
                ++line;
            QVERIFY2(lines[line].isEmpty(), qPrintable(number));
            ++line;
        }
        QVERIFY(lines[0].startsWith(u"1) Ta funkcja przeznaczona jest dla wyboru typu kadru."_s));
        QCOMPARE(lines[1].left(4), u"\ta) "_s);
        QCOMPARE(lines[4].left(4), u"\td) "_s);
        QCOMPARE(lines[line], QString());
        QCOMPARE(lines[line + 1], u"Specjalne podziękowania dla Keltisa za dostarczenie polskiego tłumaczenia tego Helpa"_s);
        QCOMPARE(lines[line + 2], QString());
        QVERIFY(lines[line + 3].startsWith(u"W razie jakiś problemów czy pytań"_s));
        QCOMPARE(line + 4, lines.size());
    }

    void aHelpFileReplacesTheText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");

        const QStringList polish = {u"Pomoc: żółć"_s, QString(), u"\tą ę ś ź ł ń Ł"_s};
        QTest::newRow("UTF-8") << u"Pomoc: żółć\n\n\tą ę ś ź ł ń Ł\n"_s.toUtf8() << polish;
        QTest::newRow("UTF-8 with a byte-order mark, CR LF")
            << QByteArray("\xEF\xBB\xBF") + u"Pomoc: żółć\r\n\r\n\tą ę ś ź ł ń Ł"_s.toUtf8() << polish;
        QTest::newRow("Windows-1250, CR LF")
            << QByteArray("Pomoc: \xBF\xF3\xB3\xE6\r\n\r\n\t\xB9 \xEA \x9C \x9F \xB3 \xF1 \xA3\r\n") << polish;
        QTest::newRow("old Mac line ends") << QByteArray("a\rb\r") << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("one empty line") << QByteArray("\r\n") << QStringList{QString()};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
    }

    void aHelpFileReplacesTheText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        writeFile(helpFile(), bytes);
        TForm3& help = helpWindow();
        QCOMPARE(help.memoLines().size(), 47); // read only when shown

        form_->helpClick();

        QVERIFY(help.isVisible());
        if (lines == QStringList{QString()})
            QCOMPARE(help.Memo1->toPlainText(), QString());
        else
            QCOMPARE(help.memoLines(), lines);
        QCOMPARE(dialogs_->shown.size(), 0);
    }

    void theFileIsReadAgainOnlyAtANewShowing()
    {
        TForm3& help = helpWindow();
        form_->helpClick();
        QCOMPARE(help.memoLines().size(), 47); // no file: the built-in text

        writeFile(helpFile(), "first\n");
        form_->helpClick(); // already open: brought to the front only
        QCOMPARE(help.memoLines().size(), 47);

        help.close();
        QVERIFY(!help.isVisible());
        form_->helpClick();
        QCOMPARE(help.memoLines(), QStringList{u"first"_s});

        QVERIFY(QFile::remove(helpFile()));
        help.hide();
        form_->helpClick();
        QCOMPARE(help.memoLines(), QStringList{u"first"_s}); // the last loaded text stays
    }

    void theStartDirectoryStaysWhereTheProgramStarted()
    {
        QTemporaryDir later;
        QVERIFY(later.isValid());
        writeFile(helpFile(), "from the start directory\n");
        writeFile(later.filePath(u"help.txt"_s), "from elsewhere\n");
        TForm3& help = helpWindow();

        QDir::setCurrent(later.path()); // as a wizard or DefList dialog does
        form_->helpClick();

        QCOMPARE(help.memoLines(), QStringList{u"from the start directory"_s});
    }

    void anUnreadableHelpFileIsReportedAndTheTextStays()
    {
        QVERIFY(QDir(folder_->path()).mkdir(u"help.txt"_s)); // there, but no file to read
        TForm3& help = helpWindow();

        form_->helpClick();

        QVERIFY(help.isVisible());
        QCOMPARE(help.memoLines().size(), 47);
        QCOMPARE(dialogs_->count(Kind::Error), 1);
        QVERIFY2(dialogs_->shown[0].text.startsWith(u"Nie można odczytać pliku pomocy "_s)
                     && dialogs_->shown[0].text.contains(u"help.txt: to nie jest plik"_s),
                 qPrintable(dialogs_->shown[0].text));
    }

    // Our own code page table against the one ICU carries, where the Qt build has it.
    void windows1250MatchesTheSystemsTable()
    {
        QStringDecoder system("windows-1250");
        if (!system.isValid())
            QSKIP("this Qt build has no Windows-1250 decoder to compare with");
        for (int byte = 0; byte < 256; ++byte) {
            const char c = char(byte);
            const QByteArray one(&c, 1);
            QCOMPARE(spritel::ui::decodeWindows1250(one), QString(system(one)));
        }
    }
};

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
