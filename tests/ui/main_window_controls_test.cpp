// The main window's controls: the state after start-up, texts that fit their places, and the
// handlers that keep the controls consistent (frame type, DEF type, creature type, size and
// offset boxes, DEF path, wizard and help buttons).
#include "tests/ui/scripted_dialogs.h"
#include "tests/ui/window_test_support.h"
#include "ui/check_list_box.h"
#include "ui/combo_box.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace spritel::ui;
using namespace spritel::ui::test;
using Kind = ScriptedDialogs::Kind;

// Builds a real TForm1 on scripted dialogs, works its controls by mouse, keyboard or code, and
// compares what the controls, the frame list and the dialog record then hold. Qt Test runs the
// private slots one after another and feeds each slot the rows of the "_data" slot with the same
// name. The tests create their own form and dialogs, so no control state passes from one to the
// next. Answers for dialogs are queued before the click that opens them, because the click runs
// the handler to its end before the test goes on.
class MainWindowControlsTest : public QObject {
    Q_OBJECT

private slots:
    void startsWithTheDesignTimeState()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);

        QCOMPARE(form.objectName(), u"Form1"_s);
        QCOMPARE(form.windowTitle(), u"Spritel Ver 8.5 User Edition - polskie tłumaczenie Orvane"_s);
        QCOMPARE(form.size(), QSize(658, 469));
        // Equal minimum and maximum sizes mean that the window cannot be resized, which the fixed
        // control positions rely on.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(form.startDirectory(), QDir::currentPath());

        QVERIFY(form.frameList().empty());
        QCOMPARE(form.ListBox1->count(), 0);
        // Index 0 here and index 2 in ComboBox1 are the same pair that choosing frame type 0
        // gives, so the form starts in a state its own handler could have produced.
        QCOMPARE(form.ComboBox2->currentIndex(), 0);
        QCOMPARE(form.ComboBox2->currentText(), u"Przyciski, tła, potwory."_s);
        QCOMPARE(form.ComboBox1->currentIndex(), 2);
        QCOMPARE(form.ComboBox1->currentText(), u"$47 (Budynki i przyciski)"_s);
        // With no item chosen (index -1) the box still shows text: "Typ stworzenia" is a prompt in
        // the edit field and not one of the 15 items.
        QCOMPARE(form.ComboBox3->currentIndex(), -1);
        QCOMPARE(form.ComboBox3->currentText(), u"Typ stworzenia"_s);
        QVERIFY(!form.ComboBox3->isEnabled());
        QCOMPARE(form.ComboBox1->count(), 10);
        QCOMPARE(form.ComboBox2->count(), 4);
        QCOMPARE(form.ComboBox3->count(), 15);
        QCOMPARE(form.ComboBox3->itemText(14), u"Własny"_s);

        for (QLineEdit* size : {form.Edit1, form.Edit2}) {
            QCOMPARE(size->text(), u"0"_s);
            QVERIFY(!size->isEnabled());
        }
        QCOMPARE(form.Edit3->text(), u"Temp.def"_s);
        QCOMPARE(form.Edit4->text(), QString());
        // The offset boxes are read-only as well as disabled. The check boxes CB5 and CB6 switch
        // both properties, so both are checked here and after each click there.
        for (QLineEdit* offset : {form.Edit5, form.Edit6}) {
            QCOMPARE(offset->text(), u"Auto"_s);
            QVERIFY(!offset->isEnabled());
            QVERIFY(offset->isReadOnly());
        }
        QVERIFY(form.CheckBox1->isChecked());
        // The object name goes into the failure message, since a failure inside the loop would
        // otherwise not tell which box was checked.
        for (QCheckBox* box : {form.CB2, form.CB3, form.CB4, form.CB5, form.CB6, form.CheckBox2})
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
        for (QLabel* counter : {form.Label7, form.Label8, form.Label1})
            QCOMPARE(counter->text(), u"0"_s);
        QCOMPARE(form.Gauge1->value(), 0);
        QVERIFY(form.Image1->pixmap().isNull());
        // The group numbers exist before there are any groups: 22 entries, all 0. The round
        // brackets matter, as braces would make a vector of the two values 22 and 0.
        QCOMPARE(form.frameList().groupNumbers(), std::vector<std::uint8_t>(22, 0));
        QCOMPARE(form.OpenDialog1.filterIndex, 1);
    }

    // Every control the other windows and the help picture point at is found by its name.
    void controlsCarryTheirDesignerNames()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        const QList<QWidget*> members = {
            form.Gauge1,  form.Label2,    form.Label3,  form.Label4,    form.Edit3,     form.Button1,
            form.ComboBox1, form.Button2, form.Button3, form.BitBtn1,   form.CheckBox1, form.Panel1,
            form.Image1,  form.Button4,   form.ComboBox2, form.Button5, form.Panel2,    form.Label14,
            form.Label6,  form.Label13,   form.Panel3,  form.Label7,    form.Label8,    form.Label1,
            form.CB2,     form.ListBox1,  form.CB3,     form.CB4,       form.Edit1,     form.Edit2,
            form.Edit4,   form.ComboBox3, form.CheckBox2, form.BitBtn2, form.Edit6,     form.CB6,
            form.Edit5,   form.CB5,       form.WizardButton, form.help, form.Button6};
        // The lookup goes through nested panels too. If two members shared a name, it would return
        // the same widget for both and the comparison would fail for one of them.
        for (QWidget* member : members) {
            // A failed QVERIFY leaves the test function, so the next line does not ask a null
            // pointer for its name.
            QVERIFY(member);
            QCOMPARE(form.findChild<QWidget*>(member->objectName()), member);
        }
        QCOMPARE(form.Image1->parentWidget(), form.Panel1);
        QCOMPARE(form.Label7->parentWidget(), form.Panel3);
        QCOMPARE(form.Panel3->parentWidget(), form.Panel2);
        // The list fills the right side of the window: 352 + 306 = 658 is the window's width, and
        // 469 its height.
        QCOMPARE(form.ListBox1->geometry(), QRect(352, 0, 306, 469));
    }

    // Every control that can be used says what it does when the pointer rests on it.
    void everyControlHasATooltip()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        // The panels and several labels are left out, among them the counter Label1; the counters
        // Label7 and Label8 are included. A new control has to be added here by hand to be
        // covered.
        const QList<QWidget*> controls = {
            form.Gauge1,    form.Edit3,     form.Button1, form.ComboBox1, form.Button2,       form.Button3,
            form.BitBtn1,   form.CheckBox1, form.Image1,  form.Button4,   form.ComboBox2,     form.Button5,
            form.Label7,    form.Label8,    form.CB2,     form.ListBox1,  form.CB3,           form.CB4,
            form.Edit1,     form.Edit2,     form.Edit4,   form.ComboBox3, form.CheckBox2,     form.BitBtn2,
            form.Edit6,     form.CB6,       form.Edit5,   form.CB5,       form.WizardButton,  form.help,
            form.Button6};
        for (QWidget* control : controls)
            QVERIFY2(!control->toolTip().isEmpty(), qPrintable(control->objectName()));
        QVERIFY(form.Edit4->toolTip().contains(u"Maska"_s)); // the one field without a label
    }

    // With the window's font, no text is cut off and no label runs into a neighbour.
    void textsFitTheirPlaces()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.show();
        // Measuring waits until the window is on screen, when the style and the fonts that the
        // controls really use have been applied.
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        for (QPushButton* button : form.findChildren<QPushButton*>()) {
            if (button->text().isEmpty())
                continue;
            // The style's margin is added to the width of the text. With a margin of 8, a text 60
            // pixels wide needs a button of at least 68.
            const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
            const int needed = button->fontMetrics().horizontalAdvance(button->text()) + margin;
            QVERIFY2(needed <= button->width(), qPrintable(button->objectName()));
        }
        for (QCheckBox* box : form.findChildren<QCheckBox*>()) {
            QStyleOptionButton option;
            option.initFrom(box);
            option.text = box->text();
            // The style tells where the text begins, to the right of the check mark's square. If
            // that is at 20 and the text is 70 wide, it ends at 90, and the box must be at least
            // that wide. Blanks at the ends of the text are not counted.
            const QRect text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
            const int end = text.left() + box->fontMetrics().horizontalAdvance(box->text().trimmed());
            QVERIFY2(end <= box->width(), qPrintable(box->objectName()));
        }
        for (QLabel* label : form.findChildren<QLabel*>()) {
            // Image1 is a QLabel too, but it holds the preview picture, so the rules for texts do
            // not apply to it.
            if (label == form.Image1)
                continue;
            QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->objectName()));
            // A label's geometry is given in its parent's coordinates, so it can be compared
            // directly with the parent's own rectangle.
            QVERIFY2(label->parentWidget()->rect().contains(label->geometry()), qPrintable(label->objectName()));
            // Siblings share one coordinate system. Children that are not widgets become null in
            // the cast and are skipped, as are child windows, which float above the form.
            // Rectangles that merely touch do not count as meeting: one covering x 0 to 9 and one
            // starting at x 10 pass.
            for (QObject* sibling : label->parentWidget()->children()) {
                auto* other = qobject_cast<QWidget*>(sibling);
                if (other && other != label && !other->isWindow())
                    QVERIFY2(!other->geometry().intersects(label->geometry()),
                             qPrintable(label->objectName() + u" meets "_s + other->objectName()));
            }
        }
    }

    // Both columns are combo box indexes, not DEF type codes. Frame types 1 and 3 lead to the same
    // DEF type, index 4.
    void frameTypeChoosesTheDefType_data()
    {
        QTest::addColumn<int>("frameType");
        QTest::addColumn<int>("expectedDefType");
        QTest::newRow("buttons, backgrounds, creatures") << 0 << 2;
        QTest::newRow("roads, shadows") << 1 << 4;
        QTest::newRow("map objects") << 2 << 6;
        QTest::newRow("terrains") << 3 << 4;
    }

    // ComboBox1 is set by code, so the creature type keeps its state, enabled or not.
    void frameTypeChoosesTheDefType()
    {
        QFETCH(int, frameType);
        QFETCH(int, expectedDefType);
        for (const bool creatureTypeOn : {false, true}) {
            ScriptedDialogs dialogs;
            TForm1 form(dialogs);
            // The order matters: choosing DEF type 7 sets the creature type to its first item, so
            // item 9 has to be chosen afterwards.
            if (creatureTypeOn) {
                choose(form.ComboBox1, 7);
                choose(form.ComboBox3, 9);
            }
            choose(form.ComboBox2, frameType);
            QCOMPARE(form.ComboBox1->currentIndex(), expectedDefType);
            // The frame type has moved ComboBox1 from 7 to 2, 4 or 6, yet the creature type stays
            // enabled at item 9. Choosing index 6 directly in ComboBox1 would have disabled it.
            QCOMPARE(form.ComboBox3->isEnabled(), creatureTypeOn);
            QCOMPARE(form.ComboBox3->currentIndex(), creatureTypeOn ? 9 : -1);
        }
    }

    // Index 7 in ComboBox1 enables the creature type and puts it on its first item; index 6
    // disables it but leaves the chosen item in place.
    void monsterDefTypeSwitchesTheCreatureType()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        choose(form.ComboBox1, 7);
        QVERIFY(form.ComboBox3->isEnabled());
        QCOMPARE(form.ComboBox3->currentText(), u"Kapłań"_s);

        choose(form.ComboBox3, 12);
        choose(form.ComboBox1, 7); // chosen again: back to the first creature type
        QCOMPARE(form.ComboBox3->currentIndex(), 0);

        choose(form.ComboBox3, 12);
        choose(form.ComboBox1, 6);
        QVERIFY(!form.ComboBox3->isEnabled());
        QCOMPARE(form.ComboBox3->currentText(), u"Zielony Smok"_s);
    }

    // Typed text leaves no item chosen; the change handlers run as for a choice.
    void typingIntoATypeBoxLeavesNoItemChosen()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        // This enables the creature type first, so that finding it disabled further down shows
        // that the typing did it.
        choose(form.ComboBox1, 7);

        QTest::keyClicks(form.ComboBox2->lineEdit(), u"x"_s);
        QCOMPARE(form.ComboBox2->currentIndex(), -1);
        QCOMPARE(form.ComboBox1->currentIndex(), 7); // no frame type: the DEF type is left alone

        // Selecting everything makes the typed text replace the old one. The new text is item 7's
        // text without its closing bracket, so it matches no item yet.
        form.ComboBox1->lineEdit()->selectAll();
        QTest::keyClicks(form.ComboBox1->lineEdit(), u"$42 (Potwory"_s);
        QCOMPARE(form.ComboBox1->currentIndex(), -1);
        QCOMPARE(form.ComboBox1->currentText(), u"$42 (Potwory"_s);
        QVERIFY(!form.ComboBox3->isEnabled());
        // The settings take over the missing choice as -1, so code that reads the DEF type from
        // them must expect a value that is no index.
        QCOMPARE(form.settingsFromControls().defType, -1);

        // Typing an item's exact text chooses it.
        QTest::keyClicks(form.ComboBox1->lineEdit(), u")"_s);
        QCOMPARE(form.ComboBox1->currentIndex(), 7);
        QVERIFY(form.ComboBox3->isEnabled());
    }

    // CB4 only switches the size boxes on and off. The 450 put in beforehand survives both clicks,
    // unlike an offset box, whose text is replaced each time.
    void sizeCheckBoxEnablesTheSizeBoxes()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        form.Edit1->setText(u"450"_s);
        QTest::mouseClick(form.CB4, Qt::LeftButton);
        QVERIFY(form.Edit1->isEnabled() && form.Edit2->isEnabled());
        QCOMPARE(form.Edit1->text(), u"450"_s);
        QTest::mouseClick(form.CB4, Qt::LeftButton);
        QVERIFY(!form.Edit1->isEnabled() && !form.Edit2->isEnabled());
        QCOMPARE(form.Edit1->text(), u"450"_s);
    }

    // The rows hold object names because they are built before a form exists; the test looks the
    // controls up in its own form.
    void offsetCheckBoxSwitchesItsBox_data()
    {
        QTest::addColumn<QString>("checkBox");
        QTest::addColumn<QString>("edit");
        QTest::newRow("X") << u"CB5"_s << u"Edit5"_s;
        QTest::newRow("Y") << u"CB6"_s << u"Edit6"_s;
    }

    void offsetCheckBoxSwitchesItsBox()
    {
        QFETCH(QString, checkBox);
        QFETCH(QString, edit);
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        auto* box = form.findChild<QCheckBox*>(checkBox);
        auto* offset = form.findChild<QLineEdit*>(edit);

        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(offset->text(), u"0"_s);
        QVERIFY(offset->isEnabled() && !offset->isReadOnly());

        // Without the selection, the typed digits would be added to the 0 that the check box put
        // there.
        offset->selectAll();
        QTest::keyClicks(offset, u"12"_s);
        QCOMPARE(offset->text(), u"12"_s);

        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(offset->text(), u"Auto"_s);
        QVERIFY(!offset->isEnabled() && offset->isReadOnly());

        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(offset->text(), u"0"_s); // not the 12 typed before
    }

    // Setting a check box by code to the state it has runs nothing; a change runs the handler.
    void checkBoxSetByCodeRunsItsHandlerOnlyOnAChange()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        TForm1::setCheckBox(form.CB5, true);
        TForm1::setCheckBox(form.CB5, true);
        QVERIFY(form.Edit5->isEnabled());
        QCOMPARE(form.Edit5->text(), u"0"_s);
        // CB4 starts unchecked, so this call changes nothing and the size boxes stay off; the next
        // call is a real change.
        TForm1::setCheckBox(form.CB4, false);
        QVERIFY(!form.Edit1->isEnabled());
        TForm1::setCheckBox(form.CB4, true);
        QVERIFY(form.Edit1->isEnabled());
    }

    void defPathButtonAsksForTheDefFile()
    {
        const CurrentDirectoryGuard guard;
        QTemporaryDir folder;
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        const QString before = QDir::currentPath();

        // A cancelled dialog must leave the DEF path as it was. This also keeps Temp.def in Edit3
        // for the second click.
        dialogs.cancelFiles();
        QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
        QCOMPARE(form.Edit3->text(), u"Temp.def"_s);

        const QString chosen = folder.filePath(u"out.def"_s);
        dialogs.confirmFiles({chosen});
        QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
        QCOMPARE(form.Edit3->text(), chosen);
        QCOMPARE(QDir::currentPath(), before); // this dialog puts the current directory back

        // The cancelled dialog is recorded as well. The first record is that one, so its file name
        // shows what the dialog proposes before a path has been chosen.
        QCOMPARE(dialogs.fileDialogs.size(), 2);
        const FileDialog& shown = dialogs.fileDialogs.first();
        QCOMPARE(shown.name, u"SaveDialog1"_s);
        QCOMPARE(shown.fileName, u"Temp.def"_s);
        QCOMPARE(shown.filterEntries().size(), 1);
        QVERIFY(shown.mode == FileDialog::Mode::Save && shown.createPrompt && shown.keepCurrentDir);
        QCOMPARE(dialogs.shown.size(), 0);
        QVERIFY(dialogs.unanswered.isEmpty());
    }

    // The last two columns are expected counts. Cancel on a filled list gives one question and no
    // wizard; an empty list goes straight to the wizard.
    void wizardButtonOpensTheWizard_data()
    {
        QTest::addColumn<bool>("filledList");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("wizards");
        QTest::newRow("empty list: no question") << false << false << 0 << 1;
        QTest::newRow("filled list, Cancel") << true << false << 1 << 0;
        QTest::newRow("filled list, OK") << true << true << 1 << 1;
    }

    void wizardButtonOpensTheWizard()
    {
        QFETCH(bool, filledList);
        QFETCH(bool, answer);
        QFETCH(int, questions);
        QFETCH(int, wizards);
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        int shown = 0;
        form.wizardFactory = [&shown](TForm1& owner) { return std::make_unique<CountingWizard>(&owner, shown); };
        if (filledList) {
            form.frameList().append("a.bmp");
            // The frame list holds the data and the list box shows it; after a change by code, the
            // list box is brought up to date by hand.
            form.refreshListBox();
        }
        // An answer is queued in every row, though with an empty list no question comes up to use
        // it.
        dialogs.answerQuestion(answer);
        // A filled list is unsaved work: after the list's own question comes the offer to save.
        const bool offersSave = filledList && answer;
        // Discard lets the wizard open without a file dialog for saving.
        if (offersSave)
            dialogs.answerSave(spritel::ui::Dialogs::SaveAnswer::Discard);

        QTest::mouseClick(form.WizardButton, Qt::LeftButton);
        QCOMPARE(dialogs.count(Kind::Question), questions);
        QCOMPARE(dialogs.count(Kind::SaveQuestion), offersSave ? 1 : 0);
        // With an empty list nothing was shown, and reading the first entry of an empty record is
        // not allowed.
        if (questions) {
            QCOMPARE(dialogs.shown.first().text, u"list of bmp will be clear, continue?"_s);
            QCOMPARE(dialogs.shown.first().caption, u"Warning"_s);
        }
        QCOMPARE(shown, wizards);
        QCOMPARE(form.frameList().size(), filledList ? 1u : 0u); // the wizard itself empties it
    }

    // The factory has to be in place before createHelpWindow() calls it. The window is made
    // hidden, and the help button shows it.
    void helpButtonShowsTheOneHelpWindow()
    {
        ScriptedDialogs dialogs;
        TForm1 form(dialogs);
        int made = 0;
        form.helpFactory = [&made](TForm1&) {
            ++made;
            return std::make_unique<QWidget>();
        };
        form.createHelpWindow();
        QVERIFY(!form.helpWindow()->isVisible());

        QTest::mouseClick(form.help, Qt::LeftButton);
        QVERIFY(form.helpWindow()->isVisible());
        // Closing only hides the window here. The next click shows the same one again, which the
        // count of 1 confirms.
        form.helpWindow()->close();
        QTest::mouseClick(form.help, Qt::LeftButton);
        QVERIFY(form.helpWindow()->isVisible());
        QCOMPARE(made, 1);
        // Closing the main window ends the program even while the help window is open.
        QVERIFY(!form.helpWindow()->testAttribute(Qt::WA_QuitOnClose));
    }
};

// Supplies main(), with the application object that widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(MainWindowControlsTest)
#include "main_window_controls_test.moc"
