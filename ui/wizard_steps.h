#pragma once

#include <QString>

#include <array>
#include <cstddef>

namespace spritel::ui {

// One step of the creature wizard: the animation it gathers and a hint for it. Texts are kept
// exactly as shown, trailing spaces included.
struct cooltext {
    QString description; // shown in General
    QString suggestion;  // shown in General2
};

// One step per animation group of a creature; a step's index is the group number its files get.
inline constexpr std::size_t kWizardStepCount = 22;

using WizardStepTable = std::array<cooltext, kWizardStepCount>;

WizardStepTable wizardSteps();

} // namespace spritel::ui
