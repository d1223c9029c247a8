/*
 * Holds the built-in Polish help as one fixed list, an entry for each line on screen, so that it
 * has the same form as the lines helpFileLines makes from a file. The layout is part of the data:
 * QString() entries are the empty lines and a leading tab marks a sub-item. The Polish letters
 * stand directly in the literals, so the encoding this file is saved in and the one the compiler
 * reads it with must agree.
 */
#include "ui/help_text.h"

namespace spritel::ui {

using namespace Qt::Literals::StringLiterals;

// Builds a new list on each call, so a caller may change its copy freely. Paragraph numbers are
// typed into the texts: adding or moving an entry renumbers nothing, and the count of 47 lines
// given in the header has to be changed by hand. Keep the comma after each entry: two neighbouring
// _s literals without one are joined by the compiler without an error. Leaving it out between "1)"
// and "a)" would give one long line and a list of 46. A literal next to a QString() would fail to
// compile instead.
QStringList builtInHelpLines()
{
    // The numbers match the red numerals of the help picture; there is no paragraph 3 and "8*"
    // describes the save button next to 8.
    return {
        u"1) Ta funkcja przeznaczona jest dla wyboru typu kadru. Typ kadru wybiera się według tego, do czego ma służyć plik DEF:"_s,
        u"\ta) Typ 1 - przyciski, pola bitewne, potwory, budynki wewnątrz miast oraz zaklęcia bitewne."_s,
        u"\tb) Typ 2 - rzeki (te nakładane na teren), drogi oraz mgła wojny."_s,
        u"\tc) Typ 3 - obiekty na mapie przygód."_s,
        u"\td) Typ 4 - tereny."_s,
        QString(),
        u"2) Typ pliku DEF decyduje o tym, jak gra zinterpretuje plik. W większości przypadków ustawia się on sam po wyborze typu kadru. Dla ciekawskich: $49 - bohaterowie na mapie, $48 i $46 - nieznane, $47 - budynki i przyciski, $45 - tereny, $44, $43 i $41 - obiekty mapy, $42 - potwory, $40 - zaklęcia bitewne."_s,
        QString(),
        u"4) Separator dzieli animację na osobne grupy klatek. Używa się go, gdy akcje stworzenia (ruch, atak, obrona itd.) podzielone są na klatki: każdą akcję zamyka separator."_s,
        QString(),
        u"5) Włącza i wyłącza rozciąganie obrazka w podglądzie."_s,
        QString(),
        u"6) Dodaje klatki (pliki BMP) do listy, z której kompilowany jest plik DEF. UWAGA: pliki BMP muszą mieć obowiązkowo 256 kolorów i być zapisane w standardzie Microsoftu (pliki zapisane przez niektóre programy graficzne nie działają)."_s,
        u"\ta) Można wybrać jeden plik albo kilka plików naraz."_s,
        QString(),
        u"7) Usuwa zaznaczoną klatkę z listy. Klawisz skrótu DEL."_s,
        QString(),
        u"8) Wczytuje listę klatek (DefListę). Potrzebne przy kompilowaniu stworzeń."_s,
        QString(),
        u"8*) Zapisuje listę klatek jako DefListę: listę plików BMP oraz numerację akcji."_s,
        QString(),
        u"9) Tworzy plik DEF z plików na liście."_s,
        QString(),
        u"10) Ścieżka i nazwa tworzonego pliku DEF."_s,
        QString(),
        u"11) Przycisk do wyboru ścieżki i nazwy pliku DEF."_s,
        QString(),
        u"12) Pole maski nazwy: podczas kompilacji pliki klatek dostają nowe nazwy utworzone z maski. Przykład: klatka stworzenia smok05.bmp z maską SMK dostaje w pliku DEF nazwę SMK05.pcx."_s,
        QString(),
        u"13) Kreator, który krok po kroku prowadzi przez tworzenie stworzenia."_s,
        QString(),
        u"14) Zrobione na prośbę Dolmira: sprawdza, czy palety wszystkich plików są zgodne. (Keltis: warto to włączyć, gdy klatki pochodzą z różnych źródeł.)"_s,
        QString(),
        u"15) Przy tworzeniu stworzenia włącza się lista rozwijana z typem kadrowania stworzenia. Wybierasz tylko stworzenie, na którym opiera się projekt, np. dla smoka \"Zielony smok\". (Orvane: po Kreatorze wybrane jest \"Własny\", a numery grup pochodzą z Kreatora.)"_s,
        QString(),
        u"16) Położenie obrazka względem lewego górnego rogu kadru. Przykład: obrazek 100 na 100 ma stać na środku kadru 450/400, więc wpisujemy współrzędne 175/180."_s,
        QString(),
        u"17) Gdy zaznaczone, dla każdej klatki tworzony jest cień."_s,
        QString(),
        u"18) Gdy zaznaczone, obrazki są przycinane do podanych wymiarów (opcja powstała, bo obrazki miały 452/400, a potrzebne były 450/400). Obcinanie zaczyna się z dolnego prawego rogu."_s,
        QString(),
        u"19) Gdy zaznaczone, wokół obrazka rysowana jest jasna obwódka (Orvane: dla stworzenia) - działa TYLKO z plikami które zaznaczone są ptaszkami. Potrzebne tylko dla stworzeń, których dwie pierwsze animacje są podświetlane."_s,
        QString(),
        QString(),
        u"Specjalne podziękowania dla Keltisa za dostarczenie polskiego tłumaczenia tego Helpa"_s,
        QString(),
        u"W razie jakiś problemów czy pytań zgłoś je w systemie zgłoszeń projektu Spritel."_s,
    };
}

} // namespace spritel::ui
