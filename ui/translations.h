#pragma once

namespace spritel::ui {

// Loads Qt's own Polish texts (file dialogs, standard buttons, message boxes) into the running
// application, so that they speak the language of the windows. Returns false when the
// translation files are not installed; the texts then stay English.
bool installPolishQtTranslations();

} // namespace spritel::ui
