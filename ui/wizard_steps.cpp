/*
 * Supplies the Polish texts that tell the user which pictures each wizard step expects. TForm2
 * fetches the table in FormCreate, and FormShow picks the row at currentStep_ for its two labels.
 * Some descriptions repeat, as in rows 3 and 4, where only the suggestion tells the steps apart.
 */
#include "ui/wizard_steps.h"

namespace spritel::ui {

using namespace Qt::Literals::StringLiterals;

WizardStepTable wizardSteps()
{
    // Rows are matched to steps by position alone; the trailing numbers are just comments.
    // Swapping two rows changes the texts shown but not the group numbers assemble records, nor
    // the steps isMarkedStep picks by index. A missing row would still compile and leave the last
    // step with empty texts, while an extra one is a compile error.
    return {{
        {u"Potwór idzie z lewej do prawej  "_s, u"Brak"_s}, // 0
        {u"Animacja stwora w bezruchu      "_s, u"Behemot nie porusza się"_s}, // 1
        {u"Animacja stworzenia gdy najedzie się na nie myszą"_s, u"Behemot otwiera i zamyka paszczę    "_s}, // 2
        {u"Potwór blokuje cios      "_s, u"Duże obrażenia "_s}, // 3
        {u"Potwór blokuje cios      "_s, u"Niewielkie obraż. lub wciśnięcie obrony"_s}, // 4
        {u"Potwór zostaje zniszczony  "_s, u"Musi zaczynać trzy?"_s}, // 5
        {u"Potwór zostaję zniszczony wariant 2 "_s, u"Tylko dla Beholderów            "_s}, // 6
        {u"Potwór obraca się w lewoprz."_s, u"Brak"_s}, // 7
        {u"Potwór obraca się w prawo prz"_s, u"Brak"_s}, // 8
        {u"Potwór obraca się w lewo tł"_s, u"Brak"_s}, // 9
        {u"Potwór obraca się w prawo tł"_s, u"Brak"_s}, // 10
        {u"Potwór atakuje górny róg      "_s, u"hand ot Hand"_s}, // 11
        {u"Potwór atakuje sześciokąt po prawej    "_s, u"hand ot Hand"_s}, // 12
        {u"Potwór atakuje dolny róg        "_s, u"hand ot Hand"_s}, // 13
        {u"Potwór atakuje górny róg      "_s, u"strzł"_s}, // 14
        {u"Potwór atakuje sześciokąt po prawej    "_s, u"strzł"_s}, // 15
        {u"Potwór atakuje dolny róg        "_s, u"strzł"_s}, // 16
        {u"Potwór atakuje górny róg      "_s, u"Magia lub zionięcie  2 heksy        "_s}, // 17
        {u"Potwór atakuje sześciokąt po prawej    "_s, u"Magia lub zionięcie  2 heksy        "_s}, // 18
        {u"Potwór atakuje dolny róg        "_s, u"Magia lub zionięcie  2 heksy        "_s}, // 19
        {u"Statyczny potwórlub spec. zdoln.."_s, u"Początek animacji ruchu stworzenia       "_s}, // 20
        {u"Statyczny potwórlub spec. zdoln.."_s, u"Lądowanie lub koniec animacji ruchu   "_s}, // 21
    }};
}

} // namespace spritel::ui
