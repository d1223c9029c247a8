// The dialogs on screen: message boxes without an icon and with the given caption and buttons,
// and the file dialog's filters, remembered filter, multi-selection and create prompt.
#include "tests/ui/window_test_support.h"
#include "ui/qt_dialogs.h"
#include "ui/translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace spritel::ui;

namespace {

// Runs the acts, one for each modal window that opens while `run` runs, in turn. An act runs
// outside the polling timer, so that windows it opens in turn are seen too.
void whileModal(const QList<std::function<void(QWidget*)>>& acts, const std::function<void()>& run)
{
    // A copy of the acts, since they are used up one by one. The polling lambda captures by value
    // and is not mutable, so it reaches the list through a pointer it can change the contents of.
    auto remaining = std::make_shared<QList<std::function<void(QWidget*)>>>(acts);
    QTimer poll;
    QPointer<QWidget> handled; // a later dialog may take the address of one that has gone
    QObject::connect(&poll, &QTimer::timeout, [remaining, &handled] {
        QWidget* modal = QApplication::activeModalWidget();
        // The timer goes on firing while an act is at work, so the window handled last is skipped.
        // Only that one is remembered: a file dialog that becomes the active window again after a
        // prompt counts as new and takes the next act.
        if (!modal || modal == handled)
            return;
        handled = modal;
        // More windows than acts: the failure names the window's title and, for a message box, its
        // text. qFail only records the failure, so the window is closed here to let `run` come
        // back from its modal loop.
        if (remaining->isEmpty()) {
            const auto* box = qobject_cast<QMessageBox*>(modal);
            const QString what = u"an unexpected window opened: "_s + modal->windowTitle() + u" "_s +
                                 (box ? box->text() : QString());
            QTest::qFail(qPrintable(what), __FILE__, __LINE__);
            modal->close();
            return;
        }
        // The act leaves the list at once, so the next window gets the next act even while this
        // one is still running. With `modal` as the context object, the call is dropped if the
        // window is destroyed first.
        QTimer::singleShot(0, modal, [act = remaining->takeFirst(), modal] { act(modal); });
    });
    // Started before `run`, which blocks in a dialog's own event loop; that loop is what delivers
    // the timeouts. The timer ends with this function, so nothing is polled between two calls.
    poll.start(10);
    run();
}

// A file dialog reads its folder in the background; the user types a name after that.
QFileDialog* settledFileDialog(QWidget* modal)
{
    // qWait keeps processing events, so the dialog goes on loading meanwhile. The result is null
    // if the window is no file dialog.
    QTest::qWait(200);
    return qobject_cast<QFileDialog*>(modal);
}

void typeFileName(QFileDialog* box, const QString& text)
{
    // This is the object name Qt gives the name field in its own, non-native file dialog.
    auto* name = box->findChild<QLineEdit*>(u"fileNameEdit"_s);
    QVERIFY(name);
    // The typed text replaces a name the dialog already shows, such as Temp.def, instead of being
    // added to it.
    name->selectAll();
    QTest::keyClicks(name, text);
}

// The user's own input to a box: a key, or a click in the middle of the button showing `text`.
std::function<void(QWidget*)> key(Qt::Key pressed, Qt::KeyboardModifiers modifiers = {})
{
    // The key goes to the window, not to a chosen widget, so Qt itself routes it by focus, default
    // button and shortcut. That is what the Return, Escape and Alt rows are about.
    return [pressed, modifiers](QWidget* modal) { QTest::keyClick(modal->windowHandle(), pressed, modifiers); };
}

std::function<void(QWidget*)> click(const QString& text)
{
    return [text](QWidget* modal) {
        for (auto* button : modal->findChildren<QAbstractButton*>()) {
            // The "&" that marks a shortcut letter is not part of the name: "&Tak" would match
            // "Tak". text() returns a copy, so the button keeps its own.
            if (button->text().remove(u'&') != text)
                continue;
            // The event is sent to the box's window, so the button's centre is mapped into the
            // box's coordinates.
            QTest::mouseClick(modal->windowHandle(), Qt::LeftButton, {}, button->mapTo(modal, button->rect().center()));
            return;
        }
        QFAIL(qPrintable(u"no button "_s + text));
    };
}

// Sorted because the order of the buttons in a box depends on the platform's layout; the tests
// compare with lists in sorted order.
QStringList buttonTexts(QWidget* modal)
{
    QStringList texts;
    for (auto* button : qobject_cast<QMessageBox*>(modal)->buttons())
        texts.append(button->text().remove(u'&'));
    texts.sort();
    return texts;
}

// Finds the button by its standard role, so unlike `click` it does not depend on the language of
// the texts.
void press(QWidget* modal, QMessageBox::StandardButton which)
{
    auto* box = qobject_cast<QMessageBox*>(modal);
    QVERIFY(box);
    box->button(which)->click();
}

} // namespace

// Lets an act be a column of a data table, stored by addColumn and read back by QFETCH.
Q_DECLARE_METATYPE(std::function<void(QWidget*)>)

class QtDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void messageHasNoIconAndOneOkButton()
    {
        QtDialogs dialogs;
        // Starts as an icon the test does not expect, so the check below cannot pass unless the
        // act has read the box.
        QMessageBox::Icon icon = QMessageBox::Critical;
        QString caption;
        QMessageBox::StandardButtons buttons;
        whileModal({[&](QWidget* modal) {
                       auto* box = qobject_cast<QMessageBox*>(modal);
                       icon = box->icon();
                       caption = box->windowTitle();
                       buttons = box->standardButtons();
                       box->button(QMessageBox::Ok)->click();
                   }},
                   [&] { dialogs.message(u"Wrong palette in 3 Frame"_s, u"Atantion!"_s); });
        QCOMPARE(icon, QMessageBox::NoIcon);
        QCOMPARE(caption, u"Atantion!"_s);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void questionIsTrueOnlyForOk_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("expected");
        // The button travels as an int and is turned back into a StandardButton when it is
        // pressed.
        QTest::newRow("OK") << int(QMessageBox::Ok) << true;
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false;
    }

    void questionIsTrueOnlyForOk()
    {
        QFETCH(int, button);
        QFETCH(bool, expected);
        QtDialogs dialogs;
        // Starts as the opposite of the expected answer, so a result that was never assigned
        // fails.
        bool answer = !expected;
        QMessageBox::Icon icon = QMessageBox::Critical;
        whileModal({[&](QWidget* modal) {
                       icon = qobject_cast<QMessageBox*>(modal)->icon();
                       press(modal, QMessageBox::StandardButton(button));
                   }},
                   [&] { answer = dialogs.question(u"Do you wnat continue?"_s, u"!Atantion"_s); });
        QCOMPARE(answer, expected);
        QCOMPARE(icon, QMessageBox::NoIcon);
    }

    // Before unsaved changes are lost: three answers, Zapisz the default, Escape cancels.
    void saveQuestionTakesKeysAndClicks_data()
    {
        QTest::addColumn<std::function<void(QWidget*)>>("act");
        QTest::addColumn<int>("expected");
        using Answer = Dialogs::SaveAnswer;
        QTest::newRow("Return") << key(Qt::Key_Return) << int(Answer::Save);
        QTest::newRow("Escape") << key(Qt::Key_Escape) << int(Answer::Cancel);
        QTest::newRow("Alt+N") << key(Qt::Key_N, Qt::AltModifier) << int(Answer::Discard);
        QTest::newRow("click Nie zapisuj") << click(u"Nie zapisuj"_s) << int(Answer::Discard);
        QTest::newRow("click Anuluj") << click(u"Anuluj"_s) << int(Answer::Cancel);
        QTest::newRow("click Zapisz") << click(u"Zapisz"_s) << int(Answer::Save);
    }
    void saveQuestionTakesKeysAndClicks()
    {
        QFETCH(std::function<void(QWidget*)>, act);
        QFETCH(int, expected);
        QtDialogs dialogs;
        auto answer = Dialogs::SaveAnswer(-1);
        QStringList buttons;
        QString text;
        // Texts are read before the act, because the act closes the box.
        whileModal({[&](QWidget* modal) {
                       buttons = buttonTexts(modal);
                       text = qobject_cast<QMessageBox*>(modal)->text();
                       act(modal);
                   }},
                   [&] { answer = dialogs.askToSave(u"Zapisać zmiany?"_s, u"Niezapisane zmiany"_s); });
        QCOMPARE(int(answer), expected);
        QCOMPARE(buttons, (QStringList{u"Anuluj"_s, u"Nie zapisuj"_s, u"Zapisz"_s}));
        QCOMPARE(text, u"Zapisać zmiany?"_s);
    }

    // Before a file is replaced: Tak or Nie, and Nie is what Return and Escape give.
    void yesNoTakesKeysAndClicks_data()
    {
        QTest::addColumn<std::function<void(QWidget*)>>("act");
        QTest::addColumn<bool>("expected");
        QTest::newRow("Return") << key(Qt::Key_Return) << false;
        QTest::newRow("Escape") << key(Qt::Key_Escape) << false;
        QTest::newRow("Alt+T") << key(Qt::Key_T, Qt::AltModifier) << true;
        QTest::newRow("click Tak") << click(u"Tak"_s) << true;
        QTest::newRow("click Nie") << click(u"Nie"_s) << false;
    }
    void yesNoTakesKeysAndClicks()
    {
        QFETCH(std::function<void(QWidget*)>, act);
        QFETCH(bool, expected);
        QtDialogs dialogs;
        bool answer = !expected;
        QStringList buttons;
        whileModal({[&](QWidget* modal) {
                       buttons = buttonTexts(modal);
                       act(modal);
                   }},
                   [&] { answer = dialogs.yesNo(u"Plik a.h3l już istnieje. Zastąpić go?"_s, u"Zapisz"_s); });
        QCOMPARE(answer, expected);
        QCOMPARE(buttons, (QStringList{u"Nie"_s, u"Tak"_s}));
    }

    void openDialogOffersItsFiltersAndSeveralFiles()
    {
        QTemporaryDir folder;
        const QString a = spritel::ui::test::writeBmp(folder.path(), u"a.BMP"_s, 4, 4);
        spritel::ui::test::writeBmp(folder.path(), u"b.bmp"_s, 4, 4);
        FileDialog dialog;
        dialog.name = u"OpenDialog1"_s;
        dialog.fileName = folder.filePath(u"x.bmp"_s); // a remembered file: its folder opens
        // Pairs of label and pattern, separated by "|". A pattern is added to a label without one,
        // so "BMP jak PCX" and "*.PCX" become "BMP jak PCX (*.PCX)"; the labels that already end
        // in parentheses stay as they are.
        dialog.filter = u"Pliki map bitowych (*.bmp)|*.BMP|BMP jak PCX|*.PCX|Wszystkie pliki (*.*)|*.*"_s;
        // Filters count from 1: 3 must open with filters[2], and choosing filters[0] in the act
        // must come back as 1.
        dialog.filterIndex = 3;
        dialog.multiSelect = true;

        QStringList filters;
        QString selectedFilter;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        whileModal({[&](QWidget* modal) {
                       auto* box = settledFileDialog(modal);
                       filters = box->nameFilters();
                       selectedFilter = box->selectedNameFilter();
                       mode = box->fileMode();
                       box->selectNameFilter(filters[0]);
                       // Several names are typed in quotes, separated by a space, and are taken
                       // from the folder the dialog shows.
                       typeFileName(box, u"\"a.BMP\" \"b.bmp\""_s);
                       static_cast<QDialog*>(box)->accept(); // QFileDialog::accept, through the public slot
                   }},
                   [&] {
                       const auto answer = QtDialogs().runFileDialog(dialog);
                       // Guards the dereferences below: a cancelled dialog gives an empty
                       // optional.
                       QVERIFY(answer);
                       QCOMPARE(answer->files.size(), 2);
                       QCOMPARE(answer->files.first(), a);
                       QCOMPARE(answer->filterIndex, 1);
                   });
        QCOMPARE(filters, (QStringList{u"Pliki map bitowych (*.bmp)"_s, u"BMP jak PCX (*.PCX)"_s,
                                       u"Wszystkie pliki (*.*)"_s}));
        QCOMPARE(selectedFilter, filters[2]);
        QCOMPARE(mode, QFileDialog::ExistingFiles);
    }

    // A new file name is taken only after the user agrees to create it; No goes back to the
    // dialog, where Cancel then gives nothing.
    void saveDialogAsksBeforeANewFile()
    {
        QTemporaryDir folder;
        FileDialog dialog;
        dialog.name = u"SaveDialog1"_s;
        dialog.mode = FileDialog::Mode::Save;
        dialog.fileName = folder.filePath(u"Temp.def"_s);
        dialog.filter = u"Pliki DeF (*.DeF)|*.Def"_s;
        dialog.createPrompt = true;

        // Shared by both runs below. The name is typed with its full path, so the result does not
        // depend on the folder shown.
        const auto chooseNew = [&](QWidget* modal) {
            auto* box = settledFileDialog(modal);
            QVERIFY(box);
            QCOMPARE(box->acceptMode(), QFileDialog::AcceptSave);
            typeFileName(box, folder.filePath(u"new.def"_s));
            static_cast<QDialog*>(box)->accept(); // QFileDialog::accept, through the public slot
        };
        std::optional<FileDialogAnswer> answer;
        // Three windows in turn: the file dialog, the create prompt answered No, and the file
        // dialog once more, now rejected.
        whileModal({chooseNew, [](QWidget* modal) { press(modal, QMessageBox::No); },
                    [](QWidget* modal) { qobject_cast<QFileDialog*>(modal)->reject(); }},
                   [&] { answer = QtDialogs().runFileDialog(dialog); });
        QVERIFY(!answer);

        // With Yes the file dialog does not return, so two acts are enough; a third window would
        // fail the test.
        whileModal({chooseNew, [](QWidget* modal) { press(modal, QMessageBox::Yes); }},
                   [&] { answer = QtDialogs().runFileDialog(dialog); });
        QVERIFY(answer);
        QCOMPARE(answer->files, QStringList{folder.filePath(u"new.def"_s)});
        QVERIFY(!QFile::exists(folder.filePath(u"new.def"_s))); // the dialog itself writes nothing
    }

    // Last: Qt's own texts turn Polish for the rest of the program.
    void standardButtonsSpeakPolish()
    {
        // Test slots run in the order they are declared, so this one must stay at the end.
        QVERIFY2(spritel::ui::installPolishQtTranslations(), "qt6-translations-l10n is not installed");
        QtDialogs dialogs;
        QString cancel;
        whileModal({[&](QWidget* modal) {
                       auto* box = qobject_cast<QMessageBox*>(modal);
                       // Only the Cancel button's text matters here; OK is pressed just to end the
                       // box, and the answer is ignored.
                       cancel = box->button(QMessageBox::Cancel)->text();
                       box->button(QMessageBox::Ok)->click();
                   }},
                   [&] { dialogs.question(u"Do you wnat continue?"_s, u"!Atantion"_s); });
        QCOMPARE(cancel, u"Anuluj"_s);
    }
};

// Creates the application object that the widgets and their event loops need, then runs the slots.
QTEST_MAIN(QtDialogsTest)
#include "qt_dialogs_test.moc"
