#include "ui/wizard.h"

#include "core/group_names.h"
#include "ui/back2.h"
#include "ui/combo_box.h"
#include "ui/widget_builders.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

namespace spritel::ui {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kGreeting = u"Dodaj pliki bmp dla różnych typów akcji więcej informacji w podpowiedziach  "_s;
const QString kLeaveQuestion = u"Czy chcesz opuścić Kreator Stworzeń? "_s;
const QString kFinished = u"Dobra teraz wybierz nazwę Def'a i wciśnij przycisk \"Stwórz plik Def\", Powodzenia!"_s;

constexpr std::uint16_t kLastStep = kWizardStepCount - 1;

// What the assembly sets in the main window for a creature build.

// Steps whose frames get a check mark, so the selection border goes around them.
bool isMarkedStep(std::size_t step) { return step == 1 || step == 2; }

} // namespace

TForm2::TForm2(TForm1& mainWindow)
    : QDialog(&mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                               | Qt::WindowCloseButtonHint),
      main_(mainWindow)
{
    setObjectName(u"Form2"_s);
    setWindowTitle(u"Kreator"_s);
    setFixedSize(502, 433);
    setModal(true);
    // A window does not take its owner's font by itself; the wizard uses the main window's.
    setFont(mainWindow.font());

    OpenDialog1.name = u"OpenDialog1"_s;
    OpenDialog1.mode = FileDialog::Mode::Open;
    OpenDialog1.fileName = u"*.BMP"_s;
    OpenDialog1.filter = u"Pliki map bitowych (*.bmp)|*.BMP|BMP jak PCX|*.PCX|Wszytkie Pliki (*.*)|*.*"_s;
    OpenDialog1.multiSelect = true;
    OpenDialog1.keepCurrentDir = false;

    createControls();
    FormCreate();
}

void TForm2::createControls()
{
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(u"ListBox1"_s);
    ListBox1->setGeometry(0, 0, 502, 339);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setUniformItemSizes(true);

    Button1 = button(this, "Button1", u"i"_s, 414, 408, 88, 25);
    Button2 = button(this, "Button2", u"Poprzedni krok"_s, 414, 377, 88, 26);
    Button3 = button(this, "Button3", u"Dodaj plik BMP"_s, 414, 346, 88, 25);

    Panel1 = panel(this, "Panel1", 0, 341, 305, 92, true);
    Label2 = label(Panel1, "Label2", u"Dodaj wybrany plik bmp:"_s, 8, 7, true);
    General = label(Panel1, "General", u"_"_s, 8, 28);
    label1 = label(Panel1, "label1", u"Sugestia:"_s, 8, 48, true);
    General2 = label(Panel1, "General2", u"_"_s, 8, 65);

    Button4 = button(this, "Button4", u"Usuń plik"_s, 315, 346, 88, 25);
    Button6 = button(this, "Button6", u"Opuść Kreator"_s, 325, 396, 85, 17);
    // In a dialog, Enter must not press whichever button had the focus last.
    for (auto* b : {Button1, Button2, Button3, Button4, Button6})
        b->setAutoDefault(false);
    setBold(Button6);
    setTextColour(Button6, Qt::red);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
}

void TForm2::FormCreate()
{
    // The main list is emptied now, before the user has chosen anything; the group-number
    // table keeps its values until the assembly overwrites the entries it needs.
    main_.frameList().clearEntries();
    main_.refreshListBox();
    main_.Label7->setText(u"0"_s);
    main_.SeparatorRefresh();

    for (QStringList& files : stepFiles_)
        files.clear();
    currentStep_ = 0;
    cooltexts_ = wizardSteps();

    main_.dialogs().message(kGreeting, u"!"_s);
}

void TForm2::FormShow()
{
    Button2->setEnabled(currentStep_ > 0);
    Button1->setText(currentStep_ == kLastStep ? u"Finished"_s : u"Dalej -->"_s);
    General->setText(cooltexts_[currentStep_].description);
    General->adjustSize();
    General2->setText(cooltexts_[currentStep_].suggestion);
    General2->adjustSize();
}

void TForm2::leaveStep()
{
    QStringList& files = stepFiles_[currentStep_];
    files.clear();
    for (int row = 0; row < ListBox1->count(); ++row)
        files.append(ListBox1->item(row)->text());
    ListBox1->clear();
}

void TForm2::enterStep()
{
    ListBox1->addItems(stepFiles_[currentStep_]);
}

void TForm2::Button1Click()
{
    leaveStep();
    ++currentStep_;
    if (currentStep_ <= kLastStep) {
        enterStep();
        FormShow();
        return;
    }
    assemble();
    accept();
}

void TForm2::Button2Click()
{
    if (currentStep_ == 0)
        return; // the button is disabled there
    leaveStep();
    --currentStep_;
    enterStep();
    FormShow();
}

void TForm2::Button3Click()
{
    main_.runHandler([this] {
        if (const auto chosen = execute(OpenDialog1, main_.dialogs()))
            ListBox1->addItems(*chosen);
        // Also after a cancel: a step with a single picture shows its size as the canvas size.
        if (ListBox1->count() == 1)
            main_.showBitmapSize(ListBox1->item(0)->text().toStdString());
        ListBox1->setFocus();
    });
}

void TForm2::Button4Click()
{
    const int row = ListBox1->currentRow();
    if (row < 0 || !ListBox1->item(row)->isSelected())
        return;
    delete ListBox1->takeItem(row);
    ListBox1->setFocus();
    if (row < ListBox1->count()) {
        ListBox1->setCurrentRow(row);
    } else {
        ListBox1->clearSelection();
        ListBox1->setCurrentRow(-1);
    }
    if (ListBox1->count() == 0) {
        main_.Edit1->setText(u"0"_s);
        main_.Edit2->setText(u"0"_s);
    }
}

void TForm2::Button6Click()
{
    if (main_.dialogs().question(kLeaveQuestion, u"?"_s))
        reject();
}

void TForm2::FormClose()
{
    for (QStringList& files : stepFiles_)
        files.clear();
}

void TForm2::assemble()
{
    FrameList& list = main_.frameList();
    std::size_t k = 0;
    for (std::size_t step = 0; step < kWizardStepCount; ++step) {
        const QStringList& files = stepFiles_[step];
        if (files.isEmpty())
            continue;
        list.setGroupNumber(k++, static_cast<std::uint8_t>(step));
        for (const QString& path : files)
            list.append(path.toStdString(), isMarkedStep(step));
        list.appendSeparator();
    }
    main_.refreshListBox();
    main_.SeparatorRefresh();

    // Selections by code run no change handler: ComboBox3 keeps "Własny" and its enabled state.
    main_.ComboBox3->selectByCode(kOwnNumbersCreatureType);
    main_.ComboBox2->selectByCode(itemNumber(FrameType::Interface));
    main_.ComboBox1->selectByCode(itemNumber(DefType::Creature));
    main_.Edit1->setText(u"450"_s);
    main_.Edit2->setText(u"400"_s);
    TForm1::setCheckBox(main_.CB2, true);
    TForm1::setCheckBox(main_.CB3, true);
    TForm1::setCheckBox(main_.CB4, true); // enables Edit1 and Edit2 when it was off

    main_.dialogs().message(kFinished, u"!"_s);
}

void TForm2::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    // Escape would close the wizard past its leave question; only the close box leaves silently.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm2::done(int result)
{
    FormClose();
    QDialog::done(result);
}

} // namespace spritel::ui
