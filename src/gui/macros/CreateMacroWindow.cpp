/*
 * Shows the "Create macro" name window and leaves its decisions to TCreateMacroRules. OK clicks
 * and Enter released in the name box hand the typed name to FRules.BtnOKClick, and Cancel and
 * closing the window also go to the rules. The rules call back through the TCreateMacroHost
 * methods to show a message or to end the window with a result. ShowCreateMacro runs the window
 * with exec() and returns the outcome the rules kept.
 */
#include "gui/macros/CreateMacroWindow.h"

#include "gui/bridge/Text.h"
#include "gui/dialog/DialogButtons.h"
#include "gui/dialog/MessageDialog.h"
#include "gui/main/PageParts.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace qv::gui {

CreateMacroWindow::CreateMacroWindow(const std::filesystem::path& AFolder, QWidget* AParent)
    : QDialog(AParent, Qt::Dialog | Qt::FramelessWindowHint), FRules(*this, AFolder) {
    setObjectName("TFrmCreat");
    setWindowTitle(Tr("Create macro"));
    setFixedSize(kWidth, kHeight);
    QFrame* frame = MakeDialogFrame(*this);

    QLabel* title = MakeLabel("LabelTitle", "Create macro", "", frame);
    title->setAlignment(Qt::AlignCenter);
    TextboxMacroName = new QLineEdit(frame);
    TextboxMacroName->setObjectName("TextboxMacroName");
    // The filter lets eventFilter see the name box's key releases.
    TextboxMacroName->installEventFilter(this);
    const DialogButtons buttons = MakeDialogButtons(frame);
    QPushButton* BTNOK = buttons.OK;
    QPushButton* BTNCANCEL = buttons.Cancel;
    SetEnglishText(BTNOK, "OK");
    SetEnglishText(BTNCANCEL, "Cancel");
    // Enter is taken when it is released in the name box, not as a default
    // button's press.
    BTNOK->setAutoDefault(false);
    BTNCANCEL->setAutoDefault(false);
    connect(BTNOK, &QPushButton::clicked, this,
            [this] { FRules.BtnOKClick(TextboxMacroName->text().toStdString()); });
    connect(BTNCANCEL, &QPushButton::clicked, this, [this] { FRules.BtnCancelClick(); });

    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(28, 16, 28, 20);
    layout->addWidget(title);
    layout->addStretch();
    layout->addWidget(MakeLabel("Label1", "New macro name:", "", frame));
    layout->addWidget(TextboxMacroName);
    layout->addStretch();
    layout->addLayout(buttons.Row);

    // Centred on the main window, the top of the window chain.
    if (AParent)
        move(AParent->window()->geometry().center() - rect().center());
}

int CreateMacroWindow::ShowDialog(const std::string& ATitle, const std::string& AText) {
    // Messages go through the shared dialog, parented to this window so that they open over it.
    // The call returns 1 or 2.
    return gui::ShowDialog(Q(ATitle), Q(AText), this);
}

void CreateMacroWindow::CloseWindow(int AModalResult) {
    // The result ends exec() in ShowCreateMacro, which then reads the outcome from the rules
    // rather than from exec().
    done(AModalResult);
}

void CreateMacroWindow::reject() {
    // Escape and the window manager's close come here. The rules learn of the close before the
    // modal loop ends.
    FRules.Closed();
    QDialog::reject();
}

void CreateMacroWindow::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    // To the front, ready for typing.
    if (isMinimized())
        showNormal();
    raise();
    // Raising and activating the window lets the focused name box take typing at once.
    activateWindow();
    TextboxMacroName->setFocus(Qt::ActiveWindowFocusReason);
}

bool CreateMacroWindow::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // Only the release is taken, so the Enter press still reaches the line edit as usual.
    if (AWatched == TextboxMacroName && AEvent->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(AEvent);
        // Auto-repeat releases are skipped, so holding Enter sends the name once.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat()) {
            FRules.BtnOKClick(TextboxMacroName->text().toStdString());
            return true;
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

void CreateMacroWindow::mousePressEvent(QMouseEvent* AEvent) {
    // The frameless window is moved by dragging it anywhere.
    if (AEvent->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    QDialog::mousePressEvent(AEvent);
}

TCreateMacroOutcome ShowCreateMacro(QWidget* AParent, const std::filesystem::path& AFolder) {
    CreateMacroWindow window(AFolder, AParent);
    window.exec();
    // The outcome is copied out before the window goes out of scope. The return value of exec() is
    // not used.
    return window.Outcome();
}

} // namespace qv::gui
