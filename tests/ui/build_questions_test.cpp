// Questions during a build, met the way a user meets them: the real dialogs open while the build
// runs on its own thread, and the answers are key presses and clicks sent to the dialog's window,
// the way the window system delivers them. Escape and closing the window stop a build.
#include "core/file_io.h"
#include "core/output_file.h"
#include "core/png_writer.h"
#include "tests/ui/window_test_support.h"
#include "ui/check_list_box.h"
#include "ui/qt_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace spritel::ui;
using namespace spritel::ui::test;

namespace {

// What the user does to one dialog.
using Act = std::function<void(QWidget* dialog)>;

Act pressKey(Qt::Key key)
{
    return [key](QWidget* dialog) { QTest::keyClick(dialog->windowHandle(), key); };
}

Act clickButton(const QString& text)
{
    return [text](QWidget* dialog) {
        for (auto* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->text().remove(u'&') != text || !button->isVisible())
                continue;
            const QPoint centre = button->mapTo(dialog, button->rect().center());
            QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, centre);
            return;
        }
        QFAIL(qPrintable(u"no button "_s + text));
    };
}

// Types into the file dialog's name box and presses Return, as a user would.
Act typeFileAndReturn(const QString& path)
{
    return [path](QWidget* dialog) {
        QTest::qWait(200); // the dialog reads its folder first
        auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
        QVERIFY(name);
        name->selectAll();
        for (const QChar c : path)
            QTest::keyClick(dialog->windowHandle(), c.toLatin1());
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    };
}

// Gives each modal dialog that opens while `run` runs the next act, in turn, and records its
// text. A dialog still open 3 s after its act did not take the input: it is closed by code (so
// the test ends instead of hanging) and the fault is recorded.
struct User {
    QList<Act> acts;
    QStringList seen;     // the texts of the dialogs answered, in order
    QStringList ignored;  // dialogs that did not take the user's input

    void whileRunning(const std::function<void()>& run)
    {
        QTimer poll;
        QPointer<QWidget> handled;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == handled)
                return;
            handled = modal;
            const auto* box = qobject_cast<QMessageBox*>(modal);
            seen.append(box ? box->text() : modal->windowTitle());
            if (acts.isEmpty()) {
                ignored.append(u"unexpected: "_s + seen.last());
                qobject_cast<QDialog*>(modal)->reject();
                return;
            }
            const QPointer<QWidget> dialog = modal;
            QTimer::singleShot(50, modal, [this, act = acts.takeFirst(), dialog] {
                act(dialog);
                QTimer::singleShot(3000, [this, dialog] {
                    if (!dialog || !dialog->isVisible())
                        return;
                    auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
                    ignored.append(seen.last() + (name ? u" name: "_s + name->text() : QString()));
                    qobject_cast<QDialog*>(dialog.data())->reject();
                });
            });
        });
        poll.start(10);
        run();
    }
};

void fill(TForm1& form, const QStringList& entries)
{
    for (const QString& entry : entries)
        form.frameList().append(entry == u"-"_s ? spritel::kSeparatorText : entry.toStdString());
    form.refreshListBox();
    form.SeparatorRefresh();
}

// Runs `act` once, when the build has begun to move the gauge.
void onceTheBuildRuns(TForm1& form, std::function<void()> act)
{
    auto pending = std::make_shared<std::function<void()>>(std::move(act));
    QObject::connect(form.Gauge1, &QProgressBar::valueChanged, form.Gauge1, [pending](int value) {
        if (value >= 15 && *pending)
            std::exchange(*pending, {})();
    });
}

} // namespace

class BuildQuestionsTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QString first_;
    QString otherPalette_;
    QString large_;

    std::unique_ptr<TForm1> shownWindow(Dialogs& dialogs)
    {
        auto form = std::make_unique<TForm1>(dialogs);
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("the window was not shown");
        return form;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        first_ = writeBmp(folder_.path(), u"a1.bmp"_s, 20, 16);
        otherPalette_ = writeBmp(folder_.path(), u"far.bmp"_s, 20, 16, 100);
        large_ = writeBmp(folder_.path(), u"large.bmp"_s, 300, 300);
    }

    void init()
    {
        QDir::setCurrent(folder_.path());
        QFile::remove(u"Temp.def"_s);
    }

    // The palette check's warning and its question, answered with Return and a click or Escape.
    void paletteWarningTakesKeysAndClicks_data()
    {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("OK clicked") << true;
        QTest::newRow("Escape") << false;
    }

    void paletteWarningTakesKeysAndClicks()
    {
        QFETCH(bool, goOn);
        const CurrentDirectoryGuard guard;
        QtDialogs dialogs;
        const auto form = shownWindow(dialogs);
        fill(*form, {first_, otherPalette_});
        form->CheckBox2->setChecked(true);

        User user{{pressKey(Qt::Key_Return), goOn ? clickButton(u"OK"_s) : pressKey(Qt::Key_Escape)}, {}, {}};
        user.whileRunning([&] { QTest::mouseClick(form->Button1, Qt::LeftButton); });

        QCOMPARE(user.ignored, QStringList());
        QCOMPARE(user.seen, QStringList({u"Wrong palette in 2 Frame"_s, u"Do you wnat continue?"_s}));
        QCOMPARE(QFileInfo::exists(u"Temp.def"_s), goOn);
    }

    // True-colour frames without an 8-bit frame: the palette box and the file dialog both answer.
    void paletteFileDialogTakesTypedName()
    {
        const CurrentDirectoryGuard guard;
        QTemporaryDir output;
        spritel::RgbaImage render(6, 5);
        for (std::size_t i = 0; i < render.pixels.size(); i += 4)
            render.pixels[i] = render.pixels[i + 3] = 200;
        const QString png = output.filePath(u"render.png"_s);
        spritel::writeFileAtomically(spritel::pathFromText(png.toStdString()), spritel::encodePng(render));

        QtDialogs dialogs;
        const auto form = shownWindow(dialogs);
        form->Edit3->setText(output.filePath(u"render.def"_s));
        fill(*form, {png, u"-"_s});

        User user{{pressKey(Qt::Key_Space), typeFileAndReturn(first_)}, {}, {}};
        user.whileRunning([&] { QTest::mouseClick(form->Button1, Qt::LeftButton); });

        QVERIFY2(user.ignored.isEmpty(), qPrintable(user.ignored.join(u" | "_s)));
        QCOMPARE(user.seen.size(), 2);
        QVERIFY(QFileInfo::exists(output.filePath(u"render.def"_s)));
    }

    // Escape during a build asks whether to stop; stopping writes nothing and says so, and
    // going on builds as before.
    void escapeAsksWhetherToStop_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("stop") << true;
        QTest::newRow("go on") << false;
    }

    void escapeAsksWhetherToStop()
    {
        QFETCH(bool, stop);
        const CurrentDirectoryGuard guard;
        QtDialogs dialogs;
        const auto form = shownWindow(dialogs);
        QStringList entries(1000, large_);
        fill(*form, entries);
        spritel::writeFileAtomically("Temp.def", spritel::Bytes{'o', 'l', 'd'});

        onceTheBuildRuns(*form, [&] { QTest::keyClick(form->windowHandle(), Qt::Key_Escape); });
        User user{{clickButton(stop ? u"OK"_s : u"Cancel"_s)}, {}, {}};
        user.whileRunning([&] { QTest::mouseClick(form->Button1, Qt::LeftButton); });

        QCOMPARE(user.ignored, QStringList());
        QCOMPARE(user.seen, QStringList(u"Przerwać budowanie? Nic nie zostanie zapisane."_s));
        QCOMPARE(readAll(u"Temp.def"_s) == "old", stop);
        QCOMPARE(form->Gauge1->text().startsWith(u"Budowanie przerwane"_s), stop);
        QCOMPARE(QDir(folder_.path()).entryList(QDir::Hidden | QDir::Files).filter(u"spritel-tmp"_s), QStringList());
    }

    // Closing the window during a build asks the same; stopped, the window then closes.
    void closingTheWindowStopsTheBuild()
    {
        const CurrentDirectoryGuard guard;
        QtDialogs dialogs;
        const auto form = shownWindow(dialogs);
        fill(*form, QStringList(1000, large_));

        onceTheBuildRuns(*form, [&] { form->windowHandle()->close(); });
        // Stopped, the close goes on and asks about the unsaved list.
        User user{{pressKey(Qt::Key_Return), clickButton(u"Nie zapisuj"_s)}, {}, {}};
        user.whileRunning([&] {
            QTest::mouseClick(form->Button1, Qt::LeftButton);
            QTRY_VERIFY(!form->isVisible());
        });

        QCOMPARE(user.ignored, QStringList());
        QCOMPARE(user.seen.size(), 2);
        QVERIFY(user.seen.last().contains(u"Zapisać zmiany?"_s));
        QVERIFY(!QFileInfo::exists(u"Temp.def"_s));
    }
};

QTEST_MAIN(BuildQuestionsTest)
#include "build_questions_test.moc"
