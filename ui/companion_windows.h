#pragma once

#include <QDialog>
#include <QWidget>

#include <memory>

namespace spritel::ui {

class TForm1;

// The windows the main window opens besides itself. TForm1 calls them through its
// `wizardFactory` and `helpFactory` members, which start out as these two functions.

// A new creature wizard for one use: owned by `owner`, shown modally, destroyed after.
std::unique_ptr<QDialog> makeCreatureWizard(TForm1& owner);

// The help window, made once at start-up and kept hidden until the "?" button shows it.
std::unique_ptr<QWidget> makeHelpWindow(TForm1& owner);

} // namespace spritel::ui
