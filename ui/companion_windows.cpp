#include "ui/companion_windows.h"

#include "ui/Unit3.h"
#include "ui/back2.h"
#include "ui/def_viewer.h"
#include "ui/wizard.h"

namespace spritel::ui {

std::unique_ptr<QDialog> makeCreatureWizard(TForm1& owner)
{
    return std::make_unique<TForm2>(owner);
}

std::unique_ptr<QWidget> makeHelpWindow(TForm1& owner)
{
    // An ordinary window of its own, not kept above the main one, so that both can be used.
    return std::make_unique<TForm3>(owner.startDirectory(), owner.dialogs(), nullptr);
}

std::unique_ptr<DefViewer> makeDefViewer(TForm1& owner)
{
    return std::make_unique<DefViewer>(owner.dialogs());
}

} // namespace spritel::ui
