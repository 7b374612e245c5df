#include "gui/dialog/DialogButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace qv::gui {

DialogButtons MakeDialogButtons(QWidget* AParent) {
    DialogButtons buttons{new QPushButton(AParent), new QPushButton(AParent), new QHBoxLayout};
    buttons.OK->setObjectName("BTNOK");
    buttons.OK->setProperty("role", "dialog");
    buttons.Cancel->setObjectName("BTNCANCEL");
    buttons.Cancel->setProperty("role", "dialog");
    buttons.Row->addStretch();
    buttons.Row->addWidget(buttons.OK);
    buttons.Row->addSpacing(24);
    buttons.Row->addWidget(buttons.Cancel);
    buttons.Row->addStretch();
    return buttons;
}

} // namespace qv::gui
