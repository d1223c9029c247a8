#pragma once

#include "ui/dialogs.h"
#include "ui/wizard_steps.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QShowEvent;

namespace spritel::ui {

class TForm1;

// The creature wizard: one step per animation group of a creature. Each step gathers the BMP
// files of its group; finishing the last step writes them into the main window's frame list as
// groups, records the step numbers in the group-number table and sets up a creature build.
// Made anew for every use, shown modally over the main window, destroyed after.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    // Empties the main window's frame list at once and greets the user (FormCreate).
    explicit TForm2(TForm1& mainWindow);

    // Controls, in the form's order (also the tab order).
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* General = nullptr;
    QLabel* label1 = nullptr;
    QLabel* General2 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button6 = nullptr;

    // The wizard's own file dialog; unlike the main window's bitmap dialog it leaves the current
    // directory in the folder of the chosen files.
    FileDialog OpenDialog1;

    void FormCreate();
    void FormShow();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button6Click();
    void FormClose();

    // 0 to 21 while a step is shown, 22 once the last one has been finished.
    std::uint16_t currentStep() const { return currentStep_; }
    // The paths a step held when it was last left.
    const QStringList& stepFiles(std::size_t step) const { return stepFiles_[step]; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Every way of closing passes here, so FormClose runs once for each of them.
    void done(int result) override;

private:
    void createControls();
    void leaveStep();
    void enterStep();
    void assemble();

    TForm1& main_;
    WizardStepTable cooltexts_;
    std::array<QStringList, kWizardStepCount> stepFiles_;
    std::uint16_t currentStep_ = 0;
};

} // namespace spritel::ui
