// The pictures of the button assignment: the function menu open over the
// MAIN page with a sub-menu, and the key capture windows.
#pragma once

#include <QPixmap>
#include <QString>

namespace qv::gui {
class MainWindow;
}

namespace qv::shots {

void Settle();
bool Save(const QPixmap& APicture, const QString& AFile);

// The MAIN page with the menu of the second button open, "Basic" unfolded.
bool SaveFunctionMenu(gui::MainWindow& AWindow, const QString& AFile);

} // namespace qv::shots
