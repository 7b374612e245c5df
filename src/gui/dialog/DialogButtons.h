// What the program's dialogs share: the frame that fills a dialog and on
// which the skin draws its background, and the OK and Cancel buttons, named
// BTNOK and BTNCANCEL, drawn by the skin as dialog buttons, centred side by
// side.
#pragma once

class QFrame;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace qv::gui {

struct DialogButtons {
    QPushButton* OK;
    QPushButton* Cancel;
    QHBoxLayout* Row; // not yet in a layout; the dialog places it
};

// Makes the frame that fills ADialog; the dialog's widgets go on it.
QFrame* MakeDialogFrame(QWidget& ADialog);

// Makes both buttons, without texts, on AParent, and their row.
DialogButtons MakeDialogButtons(QWidget* AParent);

} // namespace qv::gui
