/*
 * Builds the frameless key-recording dialogs. KeyCaptureWindow lays out a title, an instruction, a
 * read-only text box and OK/Cancel buttons, and gets a recorder for itself from the HookFactory.
 * Recording starts when the dialog is shown and stops when it is hidden. SingleKeyWindow and
 * ComboKeyWindow set the recorder's callbacks, which pass each key to their capture object and
 * show its text. The Show functions run one dialog modally, centred on the parent, and write the
 * capture back to the caller.
 */
#include "gui/capture/KeyCaptureWindow.h"

#include "gui/bridge/Text.h"
#include "gui/dialog/DialogButtons.h"
#include "gui/main/PageParts.h"
#include "ui/MainWindowServices.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace qv::gui {
namespace {

QPushButton* MakeDialogButton(const char* AName, std::string_view AText, QWidget* AParent) {
    auto* button = new QPushButton(AParent);
    button->setObjectName(AName);
    button->setProperty("role", "dialog");
    SetEnglishText(button, AText);
    // Space or Enter must not press a button while keys are being captured.
    button->setFocusPolicy(Qt::NoFocus);
    // Without auto-default neither button becomes the dialog's default button, which Enter would
    // otherwise press.
    button->setAutoDefault(false);
    return button;
}

// Centred on the parent's window; a window without a parent stays where
// the system puts it.
template <typename W> int RunCentred(W& AWindow, QWidget* AParent) {
    if (AParent) {
        const QRect owner = AParent->window()->frameGeometry();
        AWindow.move(owner.center() - QPoint(AWindow.width() / 2, AWindow.height() / 2));
    }
    const int result = AWindow.exec();
    // Any result other than kDialogOK is reported as kDialogCancel.
    return result == kDialogOK ? kDialogOK : kDialogCancel;
}

} // namespace

KeyCaptureWindow::KeyCaptureWindow(const char* AName, std::string_view ATitle,
                                   std::string_view AInstruction, const char* ATextName,
                                   const char* AOKName, HookFactory& AHooks, QWidget* AParent)
    : QDialog(AParent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(AName);
    setFixedSize(kWidth, kHeight);
    setWindowTitle(Tr(ATitle));
    QFrame* frame = MakeDialogFrame(*this);

    QLabel* Label2 = MakeLabel("Label2", ATitle, "dialogTitle", frame);
    Label2->setAlignment(Qt::AlignCenter);
    QLabel* Label1 = MakeLabel("Label1", AInstruction, "dialogText", frame);
    Label1->setWordWrap(true);
    FText = new QLineEdit(frame);
    FText->setObjectName(ATextName);
    FText->setReadOnly(true);
    // Without focus, the text box cannot take the keys that are being recorded.
    FText->setFocusPolicy(Qt::NoFocus);
    FText->setAlignment(Qt::AlignCenter);

    QPushButton* ok = MakeDialogButton(AOKName, "OK", frame);
    QPushButton* cancel = MakeDialogButton("BTNCANCEL", "Cancel", frame);
    connect(ok, &QPushButton::clicked, this, [this] { done(kDialogOK); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(kDialogCancel); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addSpacing(24);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(28, 18, 28, 22);
    layout->addWidget(Label2);
    layout->addWidget(Label1);
    layout->addStretch();
    layout->addWidget(FText);
    layout->addStretch();
    layout->addLayout(buttons);

    // The dialog itself takes the focus, so key events reach it and are swallowed by keyPressEvent
    // and keyReleaseEvent.
    setFocusPolicy(Qt::StrongFocus);
    // The recorder is made last, with this dialog as its window, and before the subclass
    // constructors set its callbacks.
    FHook = AHooks.Make(*this);
}

void KeyCaptureWindow::ShowText(const std::string& AText) {
    FText->setText(Q(AText));
}

void KeyCaptureWindow::reject() {
    // Closing the window goes through reject and ends with kDialogCancel, the same result as the
    // Cancel button.
    done(kDialogCancel);
}

void KeyCaptureWindow::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    setFocus();
    // FRecording stops a repeated show event from starting a second recording. hideEvent clears
    // it, so the next show starts recording again.
    if (!FRecording) {
        FRecording = true;
        StartRecording();
    }
}

void KeyCaptureWindow::hideEvent(QHideEvent* AEvent) {
    // Recording stops before QDialog's own hide handling, whether the dialog ends by OK, by Cancel
    // or by being closed.
    if (FRecording) {
        FRecording = false;
        StopRecording();
    }
    QDialog::hideEvent(AEvent);
}

void KeyCaptureWindow::keyPressEvent(QKeyEvent* AEvent) {
    // Accepting the key without calling QDialog's handler means Escape and Enter do not close the
    // dialog while keys are being recorded.
    AEvent->accept();
}

void KeyCaptureWindow::keyReleaseEvent(QKeyEvent* AEvent) {
    AEvent->accept();
}

void KeyCaptureWindow::mousePressEvent(QMouseEvent* AEvent) {
    // The frameless window is moved by dragging it anywhere.
    if (AEvent->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    QDialog::mousePressEvent(AEvent);
}

// --- The two windows ---

SingleKeyWindow::SingleKeyWindow(const TSINGLEKEYINFO& AKey, HookFactory& AHooks,
                                 QWidget* AParent)
    : KeyCaptureWindow("TFrmSingleKey", "Single Key Setting",
                       "    Please enter a single key, it can be a any key on the keyboard",
                       "TextSingle", "BTNOK", AHooks, AParent),
      FCapture(AKey) {
    // The text of the key passed in is shown before anything is recorded.
    ShowText(FCapture.Text());
    // Every event, press or release, and the key goes on to the system.
    Hook().OnRecordKeyboardSingleKey = [this](int AKeyCode, std::uint32_t, int, int AExtended,
                                              const std::string& AText, bool& ABlocked) {
        FCapture.RecordedKey(AKeyCode, AExtended, AText);
        ABlocked = false;
        ShowText(FCapture.Text());
    };
}

ComboKeyWindow::ComboKeyWindow(const TCOMBOKEYINFO& ACombo, HookFactory& AHooks,
                               QWidget* AParent)
    : KeyCaptureWindow("TFrmCombo", "Combo Key Setting",
                       "    Please enter the key combination, it can be a Win, Ctrl, Shift, Alt + "
                       "any of the keyboard keys.",
                       "TextCombo", "BtnOK", AHooks, AParent),
      FCapture(ACombo) {
    ShowText(FCapture.Text());
    Hook().OnRecordKeyboardComboKey = [this](int AKey1, int AKey1Extended, int AKey2,
                                             int AKey2Extended, int AModifier,
                                             const std::string& AText) {
        // The combo callback has no blocked flag. Each recorded combination is passed to FCapture,
        // and the text is shown again from it.
        FCapture.RecordedCombo(AKey1, AKey1Extended, AKey2, AKey2Extended, AModifier, AText);
        ShowText(FCapture.Text());
    };
}

int ShowSingleKeyWindow(TSINGLEKEYINFO& AKey, HookFactory& AHooks, QWidget* AParent) {
    SingleKeyWindow window(AKey, AHooks, AParent);
    const int result = RunCentred(window, AParent);
    // The key is written back even when the dialog was cancelled, so the caller must check the
    // result before keeping it.
    AKey = window.Key();
    return result;
}

int ShowComboKeyWindow(TCOMBOKEYINFO& ACombo, HookFactory& AHooks, QWidget* AParent) {
    ComboKeyWindow window(ACombo, AHooks, AParent);
    const int result = RunCentred(window, AParent);
    // As for a single key, the combination is written back whatever the result.
    ACombo = window.Combo();
    return result;
}

} // namespace qv::gui
