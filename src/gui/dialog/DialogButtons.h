// The OK and Cancel buttons the program's dialogs share: named BTNOK and
// BTNCANCEL, drawn by the skin as dialog buttons, centred side by side.
#pragma once

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace qv::gui {

struct DialogButtons {
    QPushButton* OK;
    QPushButton* Cancel;
    QHBoxLayout* Row; // not yet in a layout; the dialog places it
};

// Makes both buttons, without texts, on AParent, and their row.
DialogButtons MakeDialogButtons(QWidget* AParent);

} // namespace qv::gui
