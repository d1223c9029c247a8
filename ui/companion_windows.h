#pragma once

#include <QDialog>
#include <QWidget>

#include <memory>

namespace spritel::ui {

class DefViewer;
class TForm1;

// The windows the main window opens besides itself. TForm1 calls them through its
// `wizardFactory`, `helpFactory` and `defViewerFactory` members, which start out as these
// functions.

// A new creature wizard for one use: owned by `owner`, shown modally, destroyed after.
std::unique_ptr<QDialog> makeCreatureWizard(TForm1& owner);

// The help window, made once at start-up and kept hidden until the "?" button shows it.
std::unique_ptr<QWidget> makeHelpWindow(TForm1& owner);

// A DEF viewer, empty, with the main window's dialogs; TForm1 opens a file in it and keeps it as
// a window of its own until it is closed.
std::unique_ptr<DefViewer> makeDefViewer(TForm1& owner);

} // namespace spritel::ui
