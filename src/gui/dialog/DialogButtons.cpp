/*
 * Builds what the dialogs share: a frame tagged "dialogFrame" that fills the dialog through a
 * margin-free vertical layout, and an OK and Cancel pair in a centred row that the caller still
 * has to put into its own layout.
 */
#include "gui/dialog/DialogButtons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::gui {

QFrame* MakeDialogFrame(QWidget& ADialog) {
    auto* frame = new QFrame(&ADialog);
    frame->setProperty("role", "dialogFrame");
    auto* outer = new QVBoxLayout(&ADialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    return frame;
}

DialogButtons MakeDialogButtons(QWidget* AParent) {
    DialogButtons buttons{new QPushButton(AParent), new QPushButton(AParent), new QHBoxLayout};
    buttons.OK->setObjectName("BTNOK");
    buttons.OK->setProperty("role", "dialog");
    buttons.Cancel->setObjectName("BTNCANCEL");
    buttons.Cancel->setProperty("role", "dialog");
    // The stretches on both sides keep the pair centred, and the 24-pixel spacing keeps the two
    // buttons apart.
    buttons.Row->addStretch();
    buttons.Row->addWidget(buttons.OK);
    buttons.Row->addSpacing(24);
    buttons.Row->addWidget(buttons.Cancel);
    buttons.Row->addStretch();
    return buttons;
}

} // namespace qv::gui
