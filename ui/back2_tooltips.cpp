// What each control of the main window does, as its tooltip: the window has no room for more
// labels (the name mask field has none at all).
#include "ui/back2.h"

#include "ui/check_list_box.h"
#include "ui/combo_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <utility>

namespace spritel::ui {

// Shared with showFindingsOnGauge(), which appends the findings to this text and puts it back
// alone once there are none. showStatus() replaces it with the full status text meanwhile.
const QString TForm1::kGaugeToolTip = QStringLiteral("Postęp tworzenia pliku DEF; po zakończeniu: zapisany plik");

// Fills the tooltips from one table. The controls must exist before this runs, because the table
// copies their pointers at that moment and the loop dereferences each one. Running it again later
// would put the gauge back to its plain text, dropping any findings or status message shown in its
// tooltip at the time. The list's text belongs to the whole widget; showProjectFacts() sets
// separate tooltips on the rows whose file is missing.
void TForm1::describeControls()
{
    // The controls are of different classes, so each pointer is stored as QWidget*, where
    // setToolTip() is declared. That conversion needs the full class definitions, hence the Qt
    // headers above. The array takes its length from the list, so a new control needs just one
    // more row.
    const std::pair<QWidget*, QString> tips[] = {
        {Gauge1, kGaugeToolTip},
        {Edit3, QStringLiteral("Plik DEF, który powstanie; nazwa bez folderu trafia do folderu projektu")},
        {Button1, QStringLiteral("Tworzy plik DEF z listy klatek i ustawień")},
        {ComboBox1, QStringLiteral("Typ pliku DEF (zapisywany w jego nagłówku)")},
        {Button2, QStringLiteral("Dodaje pliki obrazów do listy (za zaznaczoną pozycją, jeśli jest)")},
        {Button3, QStringLiteral("Usuwa zaznaczoną pozycję z listy (klawisz Delete)")},
        {BitBtn1, QStringLiteral("Zapisuje listę klatek z numerami grup i ustawieniami jako DefListę (.h3l)")},
        {CheckBox1, QStringLiteral("Rozciąga podgląd na całe pole (od następnego wyboru)")},
        {Image1, QStringLiteral("Podgląd zaznaczonej klatki")},
        {Button4, QStringLiteral("Wczytuje DefListę (.h3l) z listą klatek i ustawieniami; prawy przycisk: ostatnie projekty")},
        {ComboBox2, QStringLiteral("Rodzaj klatek: wybiera sposób kodowania i pasujący typ DEF")},
        {Button5, QStringLiteral("Kończy grupę: dodaje separator na końcu listy")},
        {Label7, QStringLiteral("Numer zaznaczonej pozycji na liście")},
        {Label8, QStringLiteral("Liczba separatorów, czyli grup")},
        {CB2, QStringLiteral("Dodaje klatkom cień")},
        {ListBox1, QStringLiteral("Lista klatek; separator kończy grupę. Zaznaczone pola dostają obramowanie")},
        {CB3, QStringLiteral("Jasne obramowanie wokół klatek z zaznaczonym polem na liście")},
        {CB4, QStringLiteral("Przycina lub powiększa każdą klatkę do wymiarów X i Y")},
        {Edit1, QStringLiteral("Szerokość płótna (z włączonymi Wymiarami)")},
        {Edit2, QStringLiteral("Wysokość płótna (z włączonymi Wymiarami)")},
        {Edit4, QStringLiteral("Maska nazw klatek: nazwa klatki w pliku DEF to maska i dwa znaki z nazwy pliku")},
        {ComboBox3, QStringLiteral("Typ stworzenia: skąd biorą się numery grup")},
        {CheckBox2, QStringLiteral("Przed tworzeniem sprawdza, czy klatki mają paletę pierwszej klatki")},
        {Edit6, QStringLiteral("Przesunięcie w pionie (gdy Y jest włączone)")},
        {CB6, QStringLiteral("Ręczne przesunięcie klatek w pionie zamiast Auto")},
        {Edit5, QStringLiteral("Przesunięcie w poziomie (gdy X jest włączone)")},
        {CB5, QStringLiteral("Ręczne przesunięcie klatek w poziomie zamiast Auto")},
        {WizardButton, QStringLiteral("Kreator stworzeń: zbiera klatki stworzenia grupa po grupie")},
        {help, QStringLiteral("Pomoc")},
        {Button6, QStringLiteral("Nowa lista: usuwa wszystkie pozycje i zeruje numery grup")},
    };
    // Bound by reference, so the strings are not copied on the way. There is no null check: a
    // control left out of the window must leave the table too.
    for (const auto& [control, tip] : tips)
        control->setToolTip(tip);
}

} // namespace spritel::ui
