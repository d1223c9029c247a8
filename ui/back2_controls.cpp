// The main window's controls: names, places, sizes, design-time texts and states.
#include "ui/back2.h"

#include "ui/check_list_box.h"
#include "ui/combo_box.h"
#include "ui/widget_builders.h"

#include <QCheckBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace spritel::ui {

namespace {

const QStringList kDefTypes = {
    QStringLiteral("$49 {Bohaterowie na Mapie}"), QStringLiteral("$48 {Nieznany)"),
    QStringLiteral("$47 (Budynki i przyciski)"),  QStringLiteral("$46 {Nieznany)"),
    QStringLiteral("$45 {Tereny}"),               QStringLiteral("$44 (Obiekty mapy)"),
    QStringLiteral("$43 (Obiekty mapy)"),         QStringLiteral("$42 (Potwory)"),
    QStringLiteral("$41 {Obiekty mapy}"),         QStringLiteral("$40 {Zaklęcia bitewne}"),
};

const QStringList kFrameTypes = {
    QStringLiteral("Przyciski, tła, potwory."),
    QStringLiteral("Drogi, cienie - Nieaktywne"),
    QStringLiteral("Obiekty mapy"),
    QStringLiteral("Tereny"),
};

const QStringList kCreatureTypes = {
    QStringLiteral("Kapłań"),     QStringLiteral("----------"), QStringLiteral("Strzelec"),
    QStringLiteral("Tytan"),      QStringLiteral("Duch"),       QStringLiteral("Zjawa"),
    QStringLiteral("----------"), QStringLiteral("Golem"),      QStringLiteral("Diabeł"),
    QStringLiteral("Jednorożec"), QStringLiteral("Zbrojny"),    QStringLiteral("----------"),
    QStringLiteral("Zielony Smok"), QStringLiteral("----------"), QStringLiteral("Własny"),
};

} // namespace

void TForm1::createControls()
{
    Gauge1 = placed(new QProgressBar(content_), "Gauge1", 8, 311, 337, 33);
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setAlignment(Qt::AlignCenter);
    QPalette gaugePalette = Gauge1->palette();
    gaugePalette.setColor(QPalette::Highlight, QColor(0, 0, 255));
    Gauge1->setPalette(gaugePalette);

    Label2 = label(content_, "Label2", QStringLiteral("X:"), 88, 380, true);
    Label3 = label(content_, "Label3", QStringLiteral("Y:"), 152, 380, true);
    Label4 = label(content_, "Label4", QStringLiteral("Położenie względem środka:"), 8, 424);
    Edit3 = edit(content_, "Edit3", QStringLiteral("Temp.def"), 8, 286, 284);

    Button1 = button(content_, "Button1", QStringLiteral("Stwórz Plik Def"), 200, 255, 145, 25);
    setBold(Button1);
    setTextColour(Button1, QColor(0x80, 0x00, 0x80));

    ComboBox1 = placed(new ComboBox(QStringLiteral("Formaty"), kDefTypes, content_), "ComboBox1", 200, 64, 145, 21);
    Button2 = button(content_, "Button2", QStringLiteral("DODAJ Plik"), 200, 144, 145, 25);
    Button3 = button(content_, "Button3", QStringLiteral("Wytnij Plik (Klawisz: Delete)"), 200, 171, 145, 25);
    // The longest captions get some room at their controls' edges.
    setNarrow(Button3);
    setNarrow(ComboBox1);
    BitBtn1 = button(content_, "BitBtn1", QStringLiteral("Zapisz jako DefListę"), 200, 225, 145, 25);
    CheckBox1 = checkBox(content_, "CheckBox1", QStringLiteral("Rozciągnięcie Wł/Wył"), 200, 10, 128, 14);
    CheckBox1->setChecked(true);
    setNarrow(CheckBox1);

    Panel1 = panel(content_, "Panel1", 0, 4, 193, 189, true);
    Image1 = placed(new QLabel(Panel1), "Image1", 2, 2, 189, 185);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Button4 = button(content_, "Button4", QStringLiteral("Wczytaj DefListę"), 200, 198, 145, 25);
    ComboBox2 = placed(new ComboBox(QStringLiteral("Typ"), kFrameTypes, content_), "ComboBox2", 200, 32, 145, 21);
    Button5 = button(content_, "Button5", QStringLiteral("Dodaj Separator"), 200, 117, 145, 25);

    Panel2 = panel(content_, "Panel2", 8, 200, 184, 82, false);
    Label14 = label(Panel2, "Label14", QStringLiteral("Numer Pozycji:"), 8, 12);
    Label6 = label(Panel2, "Label6", QStringLiteral("Liczba Separatorów:"), 8, 34);
    Label13 = label(Panel2, "Label13", QStringLiteral("Przeźroczysty kolor:"), 8, 54);
    Panel3 = panel(Panel2, "Panel3", 120, 8, 57, 67, true);
    // The counters get the room up to the panel's edge, so longer numbers need no resizing.
    Label7 = placed(new QLabel(QStringLiteral("0"), Panel3), "Label7", 24, 8, 31, 13);
    Label8 = placed(new QLabel(QStringLiteral("0"), Panel3), "Label8", 24, 27, 31, 13);
    Label1 = placed(new QLabel(QStringLiteral("0"), Panel3), "Label1", 24, 45, 31, 13);

    CB2 = checkBox(content_, "CB2", QStringLiteral("Generuj Cień "), 8, 352, 129, 17);
    ListBox1 = placed(new CheckListBox(content_), "ListBox1", 352, 0, 306, 469);
    CB3 = checkBox(content_, "CB3", QStringLiteral("Obramowanie (dla zaznacz. klatek)"), 144, 352, 193, 17);
    setNarrow(CB3);
    CB4 = checkBox(content_, "CB4", QStringLiteral("Wymiary:"), 8, 376, 73, 17);
    Edit1 = edit(content_, "Edit1", QStringLiteral("0"), 104, 372, 41);
    Edit1->setEnabled(false);
    Edit2 = edit(content_, "Edit2", QStringLiteral("0"), 168, 372, 41);
    Edit2->setEnabled(false);
    Edit4 = edit(content_, "Edit4", QString(), 224, 372, 121);

    ComboBox3 = placed(new ComboBox(QStringLiteral("Typ stworzenia"), kCreatureTypes, content_), "ComboBox3", 8, 400,
                       145, 21);
    ComboBox3->setEnabled(false);
    CheckBox2 = checkBox(content_, "CheckBox2", QStringLiteral("Stały kolor"), 176, 404, 121, 17);

    BitBtn2 = button(content_, "BitBtn2", QString(), 294, 286, 52, 23);
    BitBtn2->setIcon(QIcon(QStringLiteral(":/spritel/folder.png")));
    BitBtn2->setIconSize(QSize(16, 16));
    BitBtn2->setToolTip(QStringLiteral("Plik Def"));

    Edit6 = edit(content_, "Edit6", QStringLiteral("Auto"), 107, 443, 28);
    Edit6->setEnabled(false);
    Edit6->setReadOnly(true);
    CB6 = checkBox(content_, "CB6", QStringLiteral("Y:"), 75, 448, 31, 17);
    setBold(CB6);
    Edit5 = edit(content_, "Edit5", QStringLiteral("Auto"), 39, 443, 28);
    Edit5->setEnabled(false);
    Edit5->setReadOnly(true);
    CB5 = checkBox(content_, "CB5", QStringLiteral("X:"), 7, 448, 32, 17);
    setBold(CB5);

    WizardButton = button(content_, "WizardButton", QStringLiteral("Kreator Stworzeń"), 160, 432, 177, 33);
    setBold(WizardButton);
    help = button(content_, "help", QStringLiteral("?"), 330, 5, 20, 20);
    setBold(help);
    Button6 = button(content_, "Button6", QStringLiteral("Nowy"), 200, 90, 145, 25);
    setBold(Button6, true);
    setTextColour(Button6, Qt::black);

    OpenDialog1.name = QStringLiteral("OpenDialog1");
    OpenDialog1.fileName = QStringLiteral("*.BMP");
    OpenDialog1.filter = QStringLiteral("Pliki map bitowych (*.bmp)|*.BMP|BMP jak PCX|*.PCX|Wszystkie pliki (*.*)|*.*|"
                                        "Obrazy (*.bmp *.png *.aseprite *.ase)|*.bmp;*.png;*.aseprite;*.ase");
    OpenDialog1.multiSelect = true;

    SaveDialog1.name = QStringLiteral("SaveDialog1");
    SaveDialog1.mode = FileDialog::Mode::Save;
    SaveDialog1.fileName = QStringLiteral("Temp.def");
    SaveDialog1.filter = QStringLiteral("Pliki DeF (*.DeF)|*.Def");
    SaveDialog1.createPrompt = true;

    OpenDialog2.name = QStringLiteral("OpenDialog2");
    OpenDialog2.fileName = QStringLiteral("*.h3l");
    OpenDialog2.filter = QStringLiteral("Pliki Deflisty (*.h3l)|*.h3l|DefList Files type 2 - *.h3l New|*.h3l");
    OpenDialog2.keepCurrentDir = false;

    SaveDialog2.name = QStringLiteral("SaveDialog2");
    SaveDialog2.mode = FileDialog::Mode::Save;
    SaveDialog2.fileName = QStringLiteral("Temp.h3l");
    SaveDialog2.filter = QStringLiteral("DeF Lista|*.H3l");
    SaveDialog2.keepCurrentDir = false;
    SaveDialog2.createPrompt = true;

    PaletteDialog.name = QStringLiteral("PaletteDialog");
    PaletteDialog.fileName = QStringLiteral("*.pal");
    PaletteDialog.filter = QStringLiteral("Palety i obrazy (*.pal *.gpl *.bmp *.png)|*.pal;*.gpl;*.bmp;*.png");
}

} // namespace spritel::ui
