#include "ui/companion_windows.h"

#include "ui/back2.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace spritel::ui {

// Stand-ins until the creature wizard and the help window exist: empty windows with their
// captions, so the buttons of the main window can already be wired and tested.

std::unique_ptr<QDialog> makeCreatureWizard(TForm1& owner)
{
    auto wizard = std::make_unique<QDialog>(&owner);
    wizard->setObjectName(QStringLiteral("Form2"));
    wizard->setWindowTitle(QStringLiteral("Kreator"));
    wizard->setFixedSize(502, 433);
    auto* layout = new QVBoxLayout(wizard.get());
    layout->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, wizard.get());
    QObject::connect(buttons, &QDialogButtonBox::rejected, wizard.get(), &QDialog::reject);
    layout->addWidget(buttons);
    return wizard;
}

std::unique_ptr<QWidget> makeHelpWindow(TForm1& /*owner*/)
{
    auto help = std::make_unique<QWidget>();
    help->setObjectName(QStringLiteral("Form3"));
    help->setWindowTitle(QStringLiteral("Pomoc programu Spritel"));
    help->setFixedSize(827, 579);
    return help;
}

} // namespace spritel::ui
