// The pictures of the button assignment: the function menu open over the
// MAIN page with a sub-menu, and the key capture windows.
#pragma once

#include <QPixmap>
#include <QString>

namespace qv::gui {
class HookFactory;
class MainWindow;
} // namespace qv::gui

namespace qv::shots {

void Settle();
bool Save(const QPixmap& APicture, const QString& AFile);

// The MAIN page with the menu of the second button open, "Basic" unfolded.
bool SaveFunctionMenu(gui::MainWindow& AWindow, const QString& AFile);

// The single key window showing "L CTRL" and the combination window showing
// Ctrl+Shift+F10, into AStem + "-singlekey.png" and "-combokey.png".
bool SaveCaptureWindows(gui::MainWindow& AWindow, gui::HookFactory& AHooks, const QString& AStem);

} // namespace qv::shots
