// The creature wizard as the user meets it: what opening it does to the main window, moving
// between steps, the size boxes, finishing, and a build of what it assembled.
#include "decode/def_reader.h"
#include "core/file_io.h"
#include "core/frame_list.h"
#include "tests/ui/scripted_dialogs.h"
#include "tests/ui/window_test_support.h"
#include "ui/back2.h"
#include "ui/check_list_box.h"
#include "ui/combo_box.h"
#include "ui/wizard.h"
#include "ui/wizard_steps.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>
#include <tuple>

using namespace Qt::Literals::StringLiterals;
using spritel::ui::TForm1;
using spritel::ui::TForm2;
using Dialogs = spritel::ui::test::ScriptedDialogs;
using Kind = Dialogs::Kind;
using spritel::ui::test::entryTexts;
using spritel::ui::test::kSeparator;
using spritel::ui::test::rowMarks;
using spritel::ui::test::rowTexts;
using StepPaths = std::map<int, QStringList>;

// Lets the map travel through QVariant as a test data column. The alias is needed because the
// macro would split the map's template arguments at their comma.
Q_DECLARE_METATYPE(StepPaths)

namespace {

// The two spaces at the end belong to the text; the opening test checks the full length of 76.
const QString kGreeting = u"Dodaj pliki bmp dla różnych typów akcji więcej informacji w podpowiedziach  "_s;
const QString kLeaveQuestion = u"Czy chcesz opuścić Kreator Stworzeń? "_s;
const QString kFinished = u"Dobra teraz wybierz nazwę Def'a i wciśnij przycisk \"Stwórz plik Def\", Powodzenia!"_s;

// The marks as the frame list holds them, separators included; rowMarks reads the same marks from
// the check boxes, and the assembly test compares both with one expected list.
QList<bool> mainMarks(const TForm1& form)
{
    QList<bool> marks;
    for (const auto& entry : form.frameList().entries())
        marks.append(entry.checked);
    return marks;
}

// Reads the wizard's ListBox1, which shows the current step's paths only, not the main window's
// list box of the same name.
QStringList wizardTexts(const TForm2& wizard)
{
    QStringList texts;
    for (int row = 0; row < wizard.ListBox1->count(); ++row)
        texts.append(wizard.ListBox1->item(row)->text());
    return texts;
}

// Gives the main window one frame and a separator. The entries go straight into the frame list, so
// the widgets are brought up to date by hand; Label7 gets a text other than 0 so that a later 0
// shows it was reset.
void fillMainList(TForm1& form)
{
    form.frameList().append("old.bmp");
    form.frameList().appendSeparator();
    form.refreshListBox();
    form.SeparatorRefresh();
    form.Label7->setText(u"1"_s);
}

} // namespace

// Drives the wizard on top of a real main window whose dialogs are scripted. Each test gets a new
// window and an empty script from init(), while the four bitmaps are written once and shared. Most
// tests build TForm2 directly and call its button handlers, so no modal loop runs;
// runFromMainWindow takes the route through the main window's button instead.
class WizardTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir pictures_;
    QString startDir_;
    std::unique_ptr<Dialogs> dialogs_;
    std::unique_ptr<TForm1> form_;

    QString picture(const QString& name) const { return pictures_.filePath(name); }

    // Adds `files` to the wizard's current step through its file dialog.
    void add(TForm2& wizard, const QStringList& files)
    {
        // The answer has to be queued before the click, because the handler asks for the files at
        // once.
        dialogs_->confirmFiles(files);
        wizard.Button3Click();
    }

    // Walks with the wizard's own buttons, so each step on the way is left and entered as a user
    // would do it. `step` must be within 0..21, since Button1 on step 21 finishes the wizard
    // instead of moving on.
    void goToStep(TForm2& wizard, int step)
    {
        while (wizard.currentStep() < step)
            wizard.Button1Click();
        while (wizard.currentStep() > step)
            wizard.Button2Click();
    }

    // Gathers the given paths step by step and finishes the wizard.
    void finishWith(TForm2& wizard, const StepPaths& paths)
    {
        // Button1 is pressed once on each step, and the press on the last one finishes. Steps
        // absent from `paths` are passed without files. A failed QCOMPARE here returns from this
        // helper only, not from the test that called it.
        for (int step = 0; step < int(spritel::ui::kWizardStepCount); ++step) {
            QCOMPARE(int(wizard.currentStep()), step);
            if (const auto found = paths.find(step); found != paths.end())
                add(wizard, found->second);
            wizard.Button1Click();
        }
    }

    // Runs the wizard from the main window's button; `act` gets the open wizard.
    void runFromMainWindow(const std::function<void(TForm2&)>& act)
    {
        bool reached = false;
        // The button's handler does not return while the modal wizard is open, so the action is
        // queued beforehand and runs inside the wizard's event loop. The scripted questions asked
        // on the way there run no event loop and cannot use the timer up. `act` has to close the
        // wizard, or the handler would not return.
        QTimer::singleShot(0, form_.get(), [&] {
            auto* wizard = qobject_cast<TForm2*>(QApplication::activeModalWidget());
            reached = wizard != nullptr;
            if (wizard)
                act(*wizard);
            else if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                modal->reject(); // not the wizard: end the loop rather than hang
        });
        form_->WizardButtonClick();
        // Without this check a wizard that was not found would go unnoticed, as `act` and the
        // checks in it would simply not run.
        QVERIFY(reached);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(pictures_.isValid());
        // No two pictures share a width or a height, so the size boxes show which file was
        // measured; 7 x 5 and 3 x 9 would also show width and height swapped.
        for (const auto& [name, width, height] : {std::tuple{"a.bmp", 7, 5}, {"b.bmp", 3, 9}, {"c.bmp", 12, 10},
                                                  {"d.bmp", 6, 6}})
            spritel::ui::test::writeBmp(pictures_.path(), QLatin1String(name), width, height);
        // Remembered before the tests run, because accepting a file dialog in the wizard moves the
        // current directory.
        startDir_ = QDir::currentPath();
    }

    // The directory is set before the window is built, so each window starts from the same place
    // whatever the previous test did.
    void init()
    {
        QDir::setCurrent(startDir_);
        dialogs_ = std::make_unique<Dialogs>();
        form_ = std::make_unique<TForm1>(*dialogs_);
    }

    // The window goes before the dialogs it uses. Left to init(), the order would be wrong:
    // assigning dialogs_ there would destroy the old script while the old window still referred to
    // it.
    void cleanup()
    {
        form_.reset();
        dialogs_.reset();
        QDir::setCurrent(startDir_);
    }

    // The constructor alone does all of this. Built directly, the wizard asks no question before
    // emptying the list: the greeting is the only box recorded.
    void openingEmptiesTheMainListAndGreets()
    {
        fillMainList(*form_);
        // A marker in slot 0: emptying the list must drop the entries but leave the group numbers
        // alone.
        form_->frameList().setGroupNumber(0, 9);

        TForm2 wizard(*form_);

        QVERIFY(form_->frameList().empty());
        QCOMPARE(form_->ListBox1->count(), 0);
        QCOMPARE(form_->Label7->text(), u"0"_s);
        QCOMPARE(form_->Label8->text(), u"0"_s);
        QCOMPARE(int(form_->frameList().groupNumbers()[0]), 9); // the table waits for the assembly
        QCOMPARE(dialogs_->shown.size(), 1);
        QCOMPARE(dialogs_->shown[0].text, kGreeting);
        // The text has 74 characters and two trailing spaces. The comparison above would still
        // pass if both the constant and the wizard's text lost them.
        QCOMPARE(dialogs_->shown[0].text.size(), 76);
        QCOMPARE(dialogs_->shown[0].caption, u"!"_s);
        QVERIFY(!wizard.isVisible()); // the greeting comes before the window
        QCOMPARE(int(wizard.currentStep()), 0);
    }

    void leavingAtOnceLeavesTheMainListEmpty_data()
    {
        QTest::addColumn<bool>("byCloseBox");
        QTest::newRow("Opuść Kreator and OK") << false;
        QTest::newRow("close box") << true;
    }

    void leavingAtOnceLeavesTheMainListEmpty()
    {
        QFETCH(bool, byCloseBox);
        fillMainList(*form_);
        // Both questions take from one queue, so the first true clears the list and the second
        // leaves the wizard; the save answer has a queue of its own and could be given at any
        // point. By the close box the second true stays unused, because closing asks nothing.
        dialogs_->answerQuestion(true); // clear the list
        dialogs_->answerSave(spritel::ui::Dialogs::SaveAnswer::Discard); // the filled list is not saved
        dialogs_->answerQuestion(true); // leave the wizard
        runFromMainWindow([&](TForm2& wizard) {
            QVERIFY(wizard.isVisible());
            if (byCloseBox)
                wizard.close();
            else
                wizard.Button6->click();
        });

        QVERIFY(form_->frameList().empty());
        QCOMPARE(form_->ListBox1->count(), 0);
        QCOMPARE(form_->Label7->text(), u"0"_s);
        QCOMPARE(form_->Label8->text(), u"0"_s);
        // Counts the clear question, plus the leave question when Button6 was used. The save
        // question is of another kind and is not included.
        QCOMPARE(dialogs_->count(Kind::Question), byCloseBox ? 1 : 2);
        if (!byCloseBox) {
            QCOMPARE(dialogs_->shown.last().text, kLeaveQuestion);
            QCOMPARE(dialogs_->shown.last().caption, u"?"_s);
        }
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // The wizard stands on step 1 with a path stored under step 0, so a refused exit that reset
    // the step or dropped the stored files would be noticed.
    void cancellingTheLeaveQuestionKeepsTheWizard()
    {
        TForm2 wizard(*form_);
        wizard.show();
        add(wizard, {picture(u"a.bmp"_s)});
        wizard.Button1Click();
        dialogs_->answerQuestion(false);

        wizard.Button6->click();

        QVERIFY(wizard.isVisible());
        QCOMPARE(int(wizard.currentStep()), 1);
        // Read from the store by step number, since the list box now shows step 1.
        QCOMPARE(wizard.stepFiles(0), QStringList{picture(u"a.bmp"_s)});
    }

    // Checks the length of each text and the wording of a few, so a lost trailing space is found
    // even where the text itself is not repeated here.
    void theStepTableKeepsItsTexts()
    {
        // Lengths in characters: the trailing spaces are part of the texts.
        const int descriptions[] = {32, 32, 49, 25, 25, 27, 36, 28, 29, 27, 28,
                                    30, 39, 32, 30, 39, 32, 30, 39, 32, 33, 33};
        const int suggestions[] = {4, 23, 36, 15, 39, 19, 32, 4, 4, 4, 4, 12, 12, 12, 5, 5, 5, 36, 36, 36, 41, 38};
        const auto steps = spritel::ui::wizardSteps();
        // The table sets the loop's end while both arrays hold 22 lengths, for steps 0..21: a step
        // added to the table needs a length in each array, or the loop reads past them.
        for (std::size_t step = 0; step < steps.size(); ++step) {
            QCOMPARE(steps[step].description.size(), descriptions[step]);
            QCOMPARE(steps[step].suggestion.size(), suggestions[step]);
        }
        // Thirty characters and two trailing spaces make the 32 that opens the first array.
        QCOMPARE(steps[0].description, u"Potwór idzie z lewej do prawej  "_s);
        QCOMPARE(steps[6].description, u"Potwór zostaję zniszczony wariant 2 "_s);
        QCOMPARE(steps[12].description, u"Potwór atakuje sześciokąt po prawej    "_s);
        QCOMPARE(steps[20].suggestion, u"Początek animacji ruchu stworzenia       "_s);
        QCOMPARE(steps[21].suggestion, u"Lądowanie lub koniec animacji ruchu   "_s);
    }

    // Goes up one step at a time and then all the way back, so Button2 is seen disabled at the
    // start, enabled from step 1 on and disabled again on return to step 0.
    void everyStepShowsItsTextsAndButtons()
    {
        TForm2 wizard(*form_);
        QCOMPARE(wizard.Button1->text(), u"i"_s); // replaced when shown
        wizard.show();
        const auto steps = spritel::ui::wizardSteps();
        for (int step = 0; step <= 21; ++step) {
            goToStep(wizard, step);
            QCOMPARE(wizard.Button2->isEnabled(), step > 0);
            QCOMPARE(wizard.Button1->text(), step == 21 ? u"Finished"_s : u"Dalej -->"_s);
            QCOMPARE(wizard.General->text(), steps[std::size_t(step)].description);
            QCOMPARE(wizard.General2->text(), steps[std::size_t(step)].suggestion);
        }
        goToStep(wizard, 0);
        QVERIFY(!wizard.Button2->isEnabled());
    }

    void stepsKeepTheirPathsBothWays()
    {
        const QString a = picture(u"a.bmp"_s), b = picture(u"b.bmp"_s), c = picture(u"c.bmp"_s),
                      d = picture(u"d.bmp"_s);
        TForm2 wizard(*form_);
        wizard.show();
        // Not in alphabetical order, so a step that sorted its paths would fail the comparison
        // further down.
        add(wizard, {b, a});
        wizard.Button1Click();
        // A step not yet filled shows an empty list, not the paths of the step just left.
        QCOMPARE(wizardTexts(wizard), QStringList());
        add(wizard, {c});
        wizard.Button1Click();
        wizard.Button2Click();
        QCOMPARE(wizardTexts(wizard), QStringList{c});
        wizard.Button2Click();
        QCOMPARE(int(wizard.currentStep()), 0);
        QCOMPARE(wizardTexts(wizard), (QStringList{b, a}));

        // Changes are remembered whichever way the step is left.
        wizard.ListBox1->setCurrentRow(0);
        // Row 0 is b, so a remains. This change is left by Button1 and the added d by Button2,
        // which covers storing in both directions.
        wizard.Button4Click();
        wizard.Button1Click();
        QCOMPARE(wizardTexts(wizard), QStringList{c});
        add(wizard, {d});
        wizard.Button2Click();
        QCOMPARE(wizardTexts(wizard), QStringList{a});
        wizard.Button1Click();
        QCOMPARE(wizardTexts(wizard), (QStringList{c, d}));
    }

    // Each row gives the files by step, then the expected entries, marks and start of the group
    // table. Names are bare here and become full paths in the test.
    void finishingAssemblesTheMainList_data()
    {
        QTest::addColumn<StepPaths>("paths");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QList<bool>>("marks");
        QTest::addColumn<QList<int>>("table");

        const QString a = u"a.bmp"_s, b = u"b.bmp"_s, c = u"c.bmp"_s, d = u"d.bmp"_s, s = kSeparator;
        // A step with files adds them, one separator and its own number to the table; an empty
        // step adds nothing. So steps 0, 2 and 5 give a b | c | d, each group closed by a
        // separator, and the table starts 0, 2, 5. Only frames from steps 1 and 2 are marked, here
        // c, and separators stay unmarked.
        QTest::newRow("steps 0, 2 and 5")
            << StepPaths{{0, {a, b}}, {2, {c}}, {5, {d}}} << QStringList{a, b, s, c, s, d, s}
            << QList<bool>{false, false, false, true, false, false, false} << QList<int>{0, 2, 5};
        QTest::newRow("steps 1, 2 and 21 (marks on 1 and 2)")
            << StepPaths{{1, {a}}, {2, {b, c}}, {21, {d}}} << QStringList{a, s, b, c, s, d, s}
            << QList<bool>{true, false, true, true, false, false, false} << QList<int>{1, 2, 21};
        QTest::newRow("no step") << StepPaths{} << QStringList{} << QList<bool>{} << QList<int>{};
    }

    void finishingAssemblesTheMainList()
    {
        QFETCH(StepPaths, paths);
        QFETCH(QStringList, entries);
        QFETCH(QList<bool>, marks);
        QFETCH(QList<int>, table);
        // Markers that show which slots the assembly writes. With steps 0, 2 and 5 the first three
        // slots become 0, 2, 5, and from slot 3 on the values 100 + k must remain.
        for (std::size_t k = 0; k < spritel::kGroupTableSize; ++k)
            form_->frameList().setGroupNumber(k, std::uint8_t(100 + k));
        for (auto& [step, files] : paths)
            for (QString& file : files)
                file = picture(file);
        // Separators are compared as they are; only file names get the folder in front.
        for (QString& entry : entries)
            if (entry != kSeparator)
                entry = picture(entry);

        TForm2 wizard(*form_);
        wizard.show();
        finishWith(wizard, paths);

        QVERIFY(!wizard.isVisible());
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        QCOMPARE(entryTexts(*form_), entries);
        QCOMPARE(mainMarks(*form_), marks);
        // The rows and check boxes must match as well, which shows that the list box was refreshed
        // after the entries were assembled.
        QCOMPARE(rowTexts(*form_), entries);
        QCOMPARE(rowMarks(*form_), marks);
        const auto& numbers = form_->frameList().groupNumbers();
        for (std::size_t k = 0; k < spritel::kGroupTableSize; ++k)
            QCOMPARE(int(numbers[k]), k < std::size_t(table.size()) ? table[qsizetype(k)] : int(100 + k));
        // Label8 shows the number of groups, which equals the number of steps that had files.
        QCOMPARE(form_->Label8->text(), QString::number(table.size()));
        QCOMPARE(dialogs_->shown.last().text, kFinished);
        QCOMPARE(dialogs_->shown.last().caption, u"!"_s);
    }

    // Runs with ComboBox3 disabled and enabled, because finishing has to select its entry in both
    // states without changing whether it is enabled.
    void finishingSetsUpACreatureBuild_data()
    {
        QTest::addColumn<bool>("creatureBoxEnabled");
        QTest::newRow("creature type box disabled") << false;
        QTest::newRow("creature type box enabled") << true;
    }

    void finishingSetsUpACreatureBuild()
    {
        QFETCH(bool, creatureBoxEnabled);
        if (creatureBoxEnabled) {
            // Selecting from code is followed by an explicit call of the handler; the check on
            // ComboBox3 below confirms that this enabled it.
            form_->ComboBox1->selectByCode(7);
            form_->ComboBox1Change();
        }
        form_->ComboBox2->selectByCode(2);
        QCOMPARE(form_->ComboBox3->isEnabled(), creatureBoxEnabled);
        // Starting points for the checks at the end: if CB4 were already checked or Edit1 enabled,
        // their final state would not show that finishing changed them.
        QVERIFY(!form_->CB4->isChecked());
        QVERIFY(!form_->Edit1->isEnabled());

        TForm2 wizard(*form_);
        wizard.show();
        finishWith(wizard, {{0, {picture(u"a.bmp"_s)}}});

        QCOMPARE(form_->ComboBox3->currentIndex(), 14);
        QCOMPARE(form_->ComboBox3->currentText(), u"Własny"_s);
        QCOMPARE(form_->ComboBox3->isEnabled(), creatureBoxEnabled); // no change handler ran
        QCOMPARE(form_->ComboBox2->currentIndex(), 0);
        QCOMPARE(form_->ComboBox1->currentIndex(), 7);
        // Adding a.bmp as the step's only path puts its 7 x 5 in these boxes, so 450 and 400 also
        // show that finishing overwrites a measured size.
        QCOMPARE(form_->Edit1->text(), u"450"_s);
        QCOMPARE(form_->Edit2->text(), u"400"_s);
        QVERIFY(form_->CB2->isChecked());
        QVERIFY(form_->CB3->isChecked());
        QVERIFY(form_->CB4->isChecked());
        QVERIFY(form_->Edit1->isEnabled()); // CB4's click handler ran
        QVERIFY(form_->Edit2->isEnabled());
    }

    // The texts w and h are no sizes but markers: where a row expects them, the boxes must not
    // have been touched.
    void sizeBoxesFollowTheOnlyPath_data()
    {
        QTest::addColumn<QStringList>("before"); // paths already in the step
        QTest::addColumn<QStringList>("added");  // empty: the dialog is cancelled
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<int>("errors");

        const QString a = u"a.bmp"_s, b = u"b.bmp"_s;
        QTest::newRow("one path into an empty step") << QStringList{} << QStringList{a} << u"7"_s << u"5"_s << 0;
        QTest::newRow("two paths at once") << QStringList{} << QStringList{a, b} << u"w"_s << u"h"_s << 0;
        QTest::newRow("a second path") << QStringList{a} << QStringList{b} << u"w"_s << u"h"_s << 0;
        // The content of the step after the dialog decides, not the dialog's answer: b alone is
        // measured as 3 x 9 even though the dialog was cancelled.
        QTest::newRow("cancel with one path") << QStringList{b} << QStringList{} << u"3"_s << u"9"_s << 0;
        QTest::newRow("cancel with two paths") << QStringList{a, b} << QStringList{} << u"w"_s << u"h"_s << 0;
        // The path is the only one, so it is measured; the read fails, which gives one error box
        // and leaves both markers in place.
        QTest::newRow("one unreadable path") << QStringList{} << QStringList{u"missing.bmp"_s} << u"w"_s << u"h"_s
                                             << 1;
    }

    void sizeBoxesFollowTheOnlyPath()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, added);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(int, errors);
        for (QString& path : before)
            path = picture(path);
        for (QString& path : added)
            path = picture(path);

        TForm2 wizard(*form_);
        wizard.show();
        // Guards against counting over all steps: c and one path in step 1 would then be two, and
        // no size would be shown.
        add(wizard, {picture(u"c.bmp"_s)}); // another step holds a path too
        wizard.Button1Click();
        if (!before.isEmpty())
            add(wizard, before);
        // Set only now, because the calls of add() above may have written sizes of their own.
        form_->Edit1->setText(u"w"_s);
        form_->Edit2->setText(u"h"_s);
        // Only errors from the click under test count, so the earlier number is subtracted.
        const qsizetype errorsBefore = dialogs_->count(Kind::Error);

        if (added.isEmpty())
            dialogs_->cancelFiles();
        else
            dialogs_->confirmFiles(added);
        wizard.Button3Click();

        QCOMPARE(form_->Edit1->text(), width);
        QCOMPARE(form_->Edit2->text(), height);
        QCOMPARE(dialogs_->count(Kind::Error) - errorsBefore, errors);
        QCOMPARE(int(wizard.currentStep()), 1);
        QCOMPARE(wizardTexts(wizard), before + added); // the paths stay, even after an error
    }

    // Removes from the middle, from the end and finally the last path left, since each leaves a
    // different selection or size behind.
    void removingPaths()
    {
        const QString a = picture(u"a.bmp"_s), b = picture(u"b.bmp"_s), c = picture(u"c.bmp"_s);
        TForm2 wizard(*form_);
        wizard.show();
        add(wizard, {a, b, c});
        form_->Edit1->setText(u"w"_s);

        // Qt keeps the current row apart from the selection, so both are cleared.
        wizard.ListBox1->clearSelection();
        wizard.ListBox1->setCurrentRow(-1);
        wizard.Button4Click(); // nothing selected: nothing happens
        QCOMPARE(wizardTexts(wizard), (QStringList{a, b, c}));

        wizard.ListBox1->setCurrentRow(1);
        wizard.Button4Click();
        QCOMPARE(wizardTexts(wizard), (QStringList{a, c}));
        // With b gone from row 1, c moves up and becomes current, so the next press removes c
        // without a new choice of row.
        QCOMPARE(wizard.ListBox1->currentRow(), 1); // the entry now at the removed one's place
        wizard.Button4Click();
        QCOMPARE(wizardTexts(wizard), QStringList{a});
        QVERIFY(wizard.ListBox1->selectedItems().isEmpty()); // the removed entry was the last
        // One path is left, yet its size is not read: removing, unlike adding or cancelling, does
        // not measure the remaining file.
        QCOMPARE(form_->Edit1->text(), u"w"_s);

        wizard.ListBox1->setCurrentRow(0);
        wizard.Button4Click();
        // Once the step is empty, both boxes are set to 0.
        QCOMPARE(form_->Edit1->text(), u"0"_s);
        QCOMPARE(form_->Edit2->text(), u"0"_s);
    }

    void theFileDialogMovesTheCurrentDirectory()
    {
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString started = form_->startDirectory();
        {
            TForm2 wizard(*form_);
            // Neither file exists. That does no harm, because with two paths in the step no size
            // is read.
            dialogs_->confirmFiles({elsewhere.filePath(u"x.bmp"_s), elsewhere.filePath(u"y.bmp"_s)}, 3);
            wizard.Button3Click();
            const auto& shown = dialogs_->fileDialogs.last();
            QCOMPARE(shown.filter, u"Pliki map bitowych (*.bmp)|*.BMP|BMP jak PCX|*.PCX|Wszytkie Pliki (*.*)|*.*"_s);
            QCOMPARE(shown.fileName, u"*.BMP"_s);
            // The record holds the dialog as it was opened, so the 3 chosen in the answer does not
            // appear here.
            QCOMPARE(shown.filterIndex, 1);
            QVERIFY(shown.multiSelect);
        }
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link, while the current directory is reported resolved.
        QCOMPARE(QDir(QDir::currentPath()).canonicalPath(), QDir(elsewhere.path()).canonicalPath());
        // The window's start directory is a value of its own and must not follow the current
        // directory.
        QCOMPARE(form_->startDirectory(), started);

        TForm2 next(*form_); // a new use of the wizard starts its dialog afresh
        dialogs_->cancelFiles();
        next.Button3Click();
        // The first wizard's choice of entry 3 is not carried over.
        QCOMPARE(dialogs_->fileDialogs.last().filterIndex, 1);
    }

    // Takes the assembled list through a real build and reads the file back, so the numbers are
    // checked as stored on disk.
    void aBuildNumbersTheGroupsFromTheTable()
    {
        QTemporaryDir output;
        QVERIFY(output.isValid());
        const QString def = output.filePath(u"creature.def"_s);
        TForm2 wizard(*form_);
        wizard.show();
        finishWith(wizard, {{0, {picture(u"a.bmp"_s), picture(u"b.bmp"_s)}},
                            {2, {picture(u"c.bmp"_s)}},
                            {5, {picture(u"d.bmp"_s)}}});
        form_->Edit3->setText(def);
        // The greeting and the closing message are already recorded, so the build is judged by
        // whether the count grows.
        const qsizetype shownBefore = dialogs_->shown.size();

        form_->Button1Click();

        QCOMPARE(dialogs_->shown.size(), shownBefore); // no error box
        const spritel::DefFileInfo info = spritel::parseDef(spritel::readFile(spritel::pathFromText(def.toStdString())));
        QCOMPARE(info.groups.size(), std::size_t(3));
        // The groups carry the step numbers 0, 2 and 5 from the table, not their positions 0, 1
        // and 2.
        QCOMPARE(info.groups[0].number, 0u);
        QCOMPARE(info.groups[1].number, 2u);
        QCOMPARE(info.groups[2].number, 5u);
        QCOMPARE(info.groups[0].names.size(), std::size_t(2));
        // The size comes from the boxes that finishing filled in; the largest picture is only 12 x
        // 10.
        QCOMPARE(info.width, 450);
        QCOMPARE(info.height, 400);
    }
};

// Supplies main() with a QApplication, which the widgets need. The class is declared in a .cpp, so
// its moc output has to be included after it.
QTEST_MAIN(WizardTest)
#include "wizard_test.moc"
