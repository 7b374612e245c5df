/*
 * Builds and runs the frameless warning dialog. The constructor lays out the title, the icon, the
 * message and the shared OK and Cancel row on the skin's frame. Each button ends the modal loop
 * with kDialogOK or kDialogCancel, and ShowDialog turns every other exec() result into Cancel. The
 * window has no title bar, so a left press anywhere on it hands the move over to the window
 * system.
 */
#include "gui/dialog/MessageDialog.h"

#include "gui/bridge/Text.h"
#include "gui/dialog/DialogButtons.h"
#include "ui/MainWindowServices.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace qv::gui {

MessageDialog::MessageDialog(const QString& ATitle, const QString& AText, QWidget* AParent)
    : QDialog(AParent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("TFrmDialog");
    setFixedSize(kWidth, kHeight);
    // The skin draws the dialog's background on a frame that fills it.
    QFrame* frame = MakeDialogFrame(*this);
    setWindowTitle(ATitle);

    LabelTitle = new QLabel(ATitle, frame);
    LabelTitle->setObjectName("LabelTitle");
    LabelTitle->setAlignment(Qt::AlignCenter);

    auto* Btnimage = new QLabel(frame);
    Btnimage->setObjectName("Btnimage");
    Btnimage->setPixmap(QIcon(":/artwork/warning.svg").pixmap(72, 72));
    Btnimage->setFixedSize(96, 96);
    Btnimage->setAlignment(Qt::AlignCenter);

    LabelText = new QLabel(AText, frame);
    LabelText->setObjectName("LabelText");
    LabelText->setWordWrap(true);
    LabelText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LabelText->setMinimumSize(284, 96);

    const DialogButtons buttons = MakeDialogButtons(frame);
    QPushButton* BTNOK = buttons.OK;
    QPushButton* BTNCANCEL = buttons.Cancel;
    BTNOK->setText(Tr("OK"));
    // As the default button, OK is the one Enter presses in the dialog.
    BTNOK->setDefault(true);
    BTNCANCEL->setText(Tr("Cancel"));
    connect(BTNOK, &QPushButton::clicked, this, [this] { done(kDialogOK); });
    connect(BTNCANCEL, &QPushButton::clicked, this, [this] { done(kDialogCancel); });

    auto* message = new QHBoxLayout;
    message->addWidget(Btnimage);
    // Stretch factor 1 gives the wrapping message all the width left after the 96-pixel icon.
    message->addWidget(LabelText, 1);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(28, 20, 28, 24);
    layout->addWidget(LabelTitle);
    // The stretches above and below the message keep it centred between the title and the buttons.
    layout->addStretch();
    layout->addLayout(message);
    layout->addStretch();
    layout->addLayout(buttons.Row);
}

void MessageDialog::mousePressEvent(QMouseEvent* AEvent) {
    // The frameless dialog is moved by dragging it anywhere.
    if (AEvent->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    // The press still reaches QDialog after the move starts, so its default handling is kept.
    QDialog::mousePressEvent(AEvent);
}

int ShowDialog(const QString& ATitle, const QString& AText, QWidget* AParent) {
    MessageDialog dialog(ATitle, AText, AParent);
    // Escape, the window manager's close and anything else that is not OK
    // come back as Cancel.
    const int result = dialog.exec();
    return result == kDialogOK ? kDialogOK : kDialogCancel;
}

} // namespace qv::gui
