// The main window's controls in each of their states, side by side: under
// the pointer, pressed, with the keyboard focus, disabled and checked. The
// other pictures show each control only as it rests.
#pragma once

#include <QString>

namespace qv::gui {
class MainWindow;
} // namespace qv::gui

namespace qv::shots {

// Needs every page to have been shown once; leaves each control as it was.
bool SaveControlStates(gui::MainWindow& AWindow, const QString& AFile);

} // namespace qv::shots
