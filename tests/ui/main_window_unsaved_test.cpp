// Unsaved work in the main window: the title marks a project that differs from what was last
// loaded or saved, and closing, "Nowy" and every way of loading a DefList ask first, with the
// answers Zapisz, Nie zapisuj and Anuluj. A save never replaces a file without asking.
#include "tests/ui/scripted_dialogs.h"
#include "tests/ui/window_test_support.h"
#include "ui/check_list_box.h"
#include "ui/combo_box.h"
#include "ui/qt_dialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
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
using Kind = ScriptedDialogs::Kind;
using Answer = Dialogs::SaveAnswer;

namespace {

const QString kTitle = u"Spritel Ver 8.5 User Edition - polskie tłumaczenie Orvane"_s;

// The actions that would lose unsaved work.
enum class Action { Close, New, LoadByDialog, Drop, OpenFile, Wizard };

// How the user answers the question, and what the save then does.
enum class Reply { Discard, Cancel, Save, SaveCancelled, SaveFails };

} // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Reply)

class MainWindowUnsavedTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QString frame_;
    QString other_; // a DefList of one frame, to load over the project

    // A window with a project loaded from a copy of other_ and a frame added since.
    void changedProject(TForm1& form, ScriptedDialogs& dialogs)
    {
        form.show();
        form.openDefListFile(other_);
        dialogs.confirmFiles({frame_});
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        QVERIFY(form.hasUnsavedChanges());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        frame_ = writeBmp(folder_.path(), u"frame.bmp"_s, 30, 40);
        other_ = folder_.filePath(u"other.h3l"_s);
        writeAll(other_, "frame.bmp\r\n");
    }

    // The title: the DefList's name with "*" while the project differs from the file.
    void titleMarksUnsavedChanges()
    {
        const CurrentDirectoryGuard guard;
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        QCOMPARE(form.windowTitle(), kTitle);
        QTest::mouseClick(form.CB2, Qt::LeftButton); // a setting alone: nothing a save could keep
        QVERIFY(!form.hasUnsavedChanges());
        QCOMPARE(form.windowTitle(), kTitle);

        dialogs.confirmFiles({frame_});
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        QCOMPARE(form.windowTitle(), u"Bez nazwy* - "_s + kTitle);

        QTemporaryDir target;
        dialogs.confirmFiles({target.filePath(u"proj.h3l"_s)});
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        QCOMPARE(form.windowTitle(), u"proj.h3l - "_s + kTitle);

        // Each kind of control that a DefList keeps; undoing the change undoes the mark.
        const QList<std::pair<std::function<void()>, std::function<void()>>> changes = {
            {[&] { QTest::mouseClick(form.CB3, Qt::LeftButton); }, [&] { QTest::mouseClick(form.CB3, Qt::LeftButton); }},
            {[&] { QTest::keyClicks(form.Edit4, u"x"_s); }, [&] { form.Edit4->clear(); }},
            {[&] { choose(form.ComboBox2, 2); }, [&] { choose(form.ComboBox2, 0); }},
            {[&] { QTest::mouseClick(form.Button5, Qt::LeftButton); },
             [&] { clickRow(form, 1); QTest::mouseClick(form.Button3, Qt::LeftButton); }},
            {[&] { form.Edit3->setText(u"walk.def"_s); }, [&] { form.Edit3->setText(u"Temp.def"_s); }},
        };
        form.show();
        for (qsizetype i = 0; i < changes.size(); ++i) {
            const auto& [change, undo] = changes[i];
            change();
            QVERIFY(form.hasUnsavedChanges());
            QCOMPARE(form.windowTitle(), u"proj.h3l* - "_s + kTitle);
            undo();
            QVERIFY2(!form.hasUnsavedChanges(), qPrintable(u"change %1"_s.arg(i)));
            QCOMPARE(form.windowTitle(), u"proj.h3l - "_s + kTitle);
        }
        // A DefList keeps check marks: marking a row is a change, unmarking it undoes it.
        clickMark(form, 0);
        QVERIFY(form.hasUnsavedChanges());
        QCOMPARE(form.windowTitle(), u"proj.h3l* - "_s + kTitle);
        clickMark(form, 0);
        QVERIFY(!form.hasUnsavedChanges());

        // A load is the new saved state.
        dialogs.confirmFiles({frame_});
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        dialogs.answerSave(Answer::Discard);
        form.openDefListFile(other_);
        QCOMPARE(form.windowTitle(), u"other.h3l - "_s + kTitle);
        QVERIFY(dialogs.unanswered.isEmpty());
    }

    // Nothing unsaved: no question, whatever the list holds ("Nowy" keeps its own).
    void savedProjectAsksNothing()
    {
        const CurrentDirectoryGuard guard;
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.show();
        form.openDefListFile(other_);
        dropOnList(form, {other_});
        dialogs.answerQuestion(true);
        QTest::mouseClick(form.Button6, Qt::LeftButton);
        QVERIFY(form.frameList().empty());
        QVERIFY(form.close());
        QCOMPARE(dialogs.count(Kind::SaveQuestion), 0);
        QCOMPARE(dialogs.count(Kind::Question), 1);
    }

    // Every action that loses work asks; Anuluj, and a save that does not happen, stop it.
    void actionsAskBeforeLosingWork_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<Reply>("reply");
        const std::pair<Action, const char*> actions[] = {
            {Action::Close, "close"}, {Action::New, "Nowy"}, {Action::LoadByDialog, "load dialog"},
            {Action::Drop, "drop"},   {Action::OpenFile, "recent or command line"}, {Action::Wizard, "wizard"},
        };
        const std::pair<Reply, const char*> replies[] = {
            {Reply::Discard, "Nie zapisuj"}, {Reply::Cancel, "Anuluj"}, {Reply::Save, "Zapisz"},
            {Reply::SaveCancelled, "Zapisz, dialog cancelled"}, {Reply::SaveFails, "Zapisz, save fails"},
        };
        for (const auto& [action, actionName] : actions)
            for (const auto& [reply, replyName] : replies)
                QTest::addRow("%s: %s", actionName, replyName) << action << reply;
    }
    void actionsAskBeforeLosingWork()
    {
        QFETCH(Action, action);
        QFETCH(Reply, reply);
        const CurrentDirectoryGuard guard;
        QTemporaryDir target;
        const QString saved = target.filePath(u"saved.h3l"_s);
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        changedProject(form, dialogs);
        const QStringList before = entryTexts(form);

        switch (reply) {
        case Reply::Discard:
            dialogs.answerSave(Answer::Discard);
            break;
        case Reply::Cancel:
            dialogs.answerSave(Answer::Cancel);
            break;
        case Reply::Save:
            dialogs.answerSave(Answer::Save);
            dialogs.confirmFiles({saved});
            break;
        case Reply::SaveCancelled:
            dialogs.answerSave(Answer::Save);
            dialogs.cancelFiles();
            break;
        case Reply::SaveFails:
            dialogs.answerSave(Answer::Save);
            dialogs.confirmFiles({target.filePath(u"no such folder/saved.h3l"_s)});
            break;
        }
        bool done = false;
        switch (action) {
        case Action::Close:
            done = form.close();
            QCOMPARE(form.isVisible(), !done);
            break;
        case Action::New:
            dialogs.answerQuestion(true); // the list's own question comes first
            QTest::mouseClick(form.Button6, Qt::LeftButton);
            done = form.frameList().empty();
            break;
        case Action::LoadByDialog:
            dialogs.confirmFiles({other_}, 1);
            QTest::mouseClick(form.Button4, Qt::LeftButton);
            done = entryTexts(form) == QStringList{u"frame.bmp"_s};
            break;
        case Action::Drop:
            dropOnList(form, {other_});
            done = entryTexts(form) == QStringList{u"frame.bmp"_s};
            break;
        case Action::OpenFile:
            form.openDefListFile(other_);
            done = entryTexts(form) == QStringList{u"frame.bmp"_s};
            break;
        case Action::Wizard: {
            int shown = 0;
            form.wizardFactory = [&shown](TForm1& owner) { return std::make_unique<spritel::ui::test::CountingWizard>(&owner, shown); };
            dialogs.answerQuestion(true); // the wizard's own question comes first
            QTest::mouseClick(form.WizardButton, Qt::LeftButton);
            done = shown == 1;
            break;
        }
        }

        QCOMPARE(dialogs.count(Kind::SaveQuestion), 1);
        QVERIFY(dialogs.all(Kind::SaveQuestion).first().text.contains(u"Zapisać zmiany?"_s));
        const bool goesOn = reply == Reply::Discard || reply == Reply::Save;
        QCOMPARE(done, goesOn);
        if (!goesOn) {
            QCOMPARE(entryTexts(form), before);
            QVERIFY(form.hasUnsavedChanges());
        }
        QCOMPARE(QFileInfo::exists(saved), reply == Reply::Save);
        if (reply == Reply::Save)
            QVERIFY(readAll(saved).contains("frame.bmp"));
        QCOMPARE(dialogs.count(Kind::Error), reply == Reply::SaveFails ? 1 : 0);
        if (reply == Reply::SaveFails)
            QVERIFY(dialogs.all(Kind::Error).first().text.startsWith(u"Nie można zapisać DefListy: "_s));
        const bool loadDialogShown = !dialogs.fileDialogs.isEmpty() && dialogs.fileDialogs.last().name == u"OpenDialog2"_s;
        QCOMPARE(loadDialogShown, action == Action::LoadByDialog && goesOn);
    }

    // A save asks before it replaces a file; Nie goes back to the dialog.
    void saveAsksBeforeReplacing()
    {
        const CurrentDirectoryGuard guard;
        QTemporaryDir target;
        const QString existing = target.filePath(u"kept.h3l"_s);
        writeAll(existing, "old\r\n");
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        changedProject(form, dialogs);

        dialogs.confirmFiles({existing});
        dialogs.answerYesNo(false);
        dialogs.cancelFiles(); // the dialog again, cancelled
        QVERIFY(!form.saveProject());
        QCOMPARE(readAll(existing), QByteArray("old\r\n"));
        QCOMPARE(dialogs.all(Kind::YesNo).first().text,
                 u"Plik %1 już istnieje. Zastąpić go?"_s.arg(QDir::toNativeSeparators(existing)));
        QVERIFY(form.hasUnsavedChanges());

        // The name the save writes is the one asked about: "kept" is saved as kept.H3L.
        const QString written = target.filePath(u"other.H3L"_s);
        writeAll(written, "old\r\n");
        dialogs.confirmFiles({target.filePath(u"other"_s)});
        dialogs.answerYesNo(true);
        QVERIFY(form.saveProject());
        QVERIFY(readAll(written).contains("frame.bmp"));
        QVERIFY(dialogs.all(Kind::YesNo).last().text.contains(u"other.H3L"_s));
        QVERIFY(!form.hasUnsavedChanges());

        // A new name asks nothing here (the dialog has its own question).
        dialogs.confirmFiles({target.filePath(u"new.h3l"_s)});
        QVERIFY(form.saveProject());
        QCOMPARE(dialogs.count(Kind::YesNo), 2);
        QVERIFY(dialogs.unanswered.isEmpty());
    }

    // The close question on screen, answered with the user's own keys and clicks: Escape keeps
    // the window, a click on "Nie zapisuj" closes it.
    void closeQuestionOnScreen()
    {
        const CurrentDirectoryGuard guard;
        QtDialogs real;
        TForm1 form(real);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.frameList().append(frame_.toStdString());
        form.refreshListBox();

        QStringList seen;
        QList<std::function<void(QWidget*)>> acts = {
            [](QWidget* box) { QTest::keyClick(box->windowHandle(), Qt::Key_Escape); },
            [](QWidget* box) {
                for (auto* button : box->findChildren<QAbstractButton*>())
                    if (button->text().remove(u'&') == u"Nie zapisuj"_s)
                        QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {},
                                          button->mapTo(box, button->rect().center()));
            },
        };
        QTimer poll;
        QPointer<QWidget> handled;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == handled || acts.isEmpty())
                return;
            handled = box;
            seen.append(box->text());
            QTimer::singleShot(50, box, [box, act = acts.takeFirst()] { act(box); });
        });
        poll.start(10);

        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
        QVERIFY(form.close());
        QVERIFY(!form.isVisible());
        QCOMPARE(seen.size(), 2);
        QVERIFY(seen.first().contains(u"Zapisać zmiany?"_s));
    }
};

QTEST_MAIN(MainWindowUnsavedTest)
#include "main_window_unsaved_test.moc"
