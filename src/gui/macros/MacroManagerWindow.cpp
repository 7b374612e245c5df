/*
 * Implements the macro manager dialog as the TMacroManagerHost that TMacroManagerRules calls back
 * into. The constructor makes the keyboard hook, then the recorder on it, then the rules on both,
 * and only then the four panels, each bound to those rules. Clicks flow to the rules, and the
 * rules answer through Refresh, ShowDialog, CloseWindow, MinimiseMainWindow and FocusMacroList.
 * ShowMacroManager runs the dialog modally, then lets the rules Finish with the result and reports
 * a failed file write.
 */
#include "gui/macros/MacroManagerWindow.h"

#include "gui/bridge/KeyboardHook.h"
#include "gui/bridge/Text.h"
#include "gui/dialog/DialogButtons.h"
#include "gui/dialog/MessageDialog.h"
#include "gui/macros/ActionEditor.h"
#include "gui/macros/ActionToolbar.h"
#include "gui/macros/CreateMacroWindow.h"
#include "gui/macros/MacroListPanel.h"
#include "gui/macros/MacroOptionsPanel.h"
#include "gui/main/PageParts.h"
#include "ui/MacroHookRecorder.h"
#include "ui/MacroManagerTexts.h"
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
namespace {

constexpr int kTitleBarHeight = 44;
constexpr int kBottomBarHeight = 56;
// Both left panels get this fixed width so that the list and the options line up.
constexpr int kLeftColumnWidth = 320;

// Makes a bare named button with a role property; callers add its icon or text.
QPushButton* MakeBarButton(const char* AName, const char* ARole, QWidget* AParent) {
    auto* button = new QPushButton(AParent);
    button->setObjectName(AName);
    button->setProperty("role", ARole);
    return button;
}

} // namespace

MacroManagerWindow::MacroManagerWindow(HookFactory& AHooks, const TMACROKEYINFOLIST& AList,
                                       int AIndex, const std::filesystem::path& AFolder,
                                       QWidget* AParent)
    : QDialog(AParent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("TFrmMacro");
    setWindowTitle(Tr("Macro Manager"));
    setFixedSize(kWidth, kHeight);
    // FRecorder keeps a reference to *FHook, and FRules uses both, so they must be made in this
    // order. Their declaration order makes destruction run the reverse way: rules first, hook
    // last.
    FHook = AHooks.Make(*this);
    FRecorder = std::make_unique<TMacroHookRecorder>(*FHook);
    FRules = std::make_unique<TMacroManagerRules>(*this, *FRecorder, AList, AIndex, AFolder);

    QFrame* frame = MakeDialogFrame(*this);
    // Kept so that the destructor can delete the whole widget tree before the rules and recorder
    // go.
    FFrame = frame;

    FMacroList = new MacroListPanel(*FRules, frame);
    FOptions = new MacroOptionsPanel(*FRules, frame);
    FActions = new ActionEditor(*FRules, frame);
    FToolbar = new ActionToolbar(*FRules, frame);
    FMacroList->setFixedWidth(kLeftColumnWidth);
    FOptions->setFixedWidth(kLeftColumnWidth);

    auto* left = new QVBoxLayout;
    left->setSpacing(14);
    left->addWidget(FMacroList, 1);
    left->addWidget(FOptions);
    auto* right = new QVBoxLayout;
    right->setSpacing(14);
    right->addWidget(FActions, 1);
    right->addWidget(FToolbar);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(18, 14, 18, 8);
    body->setSpacing(20);
    body->addLayout(left);
    body->addLayout(right, 1);

    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(MakeTitleBar());
    layout->addLayout(body, 1);
    layout->addWidget(MakeBottomBar());

    // The panels now exist and FToolbar is set, so this first Refresh shows the rules' starting
    // state.
    Refresh();
    FocusMacroList();
    // Centres the dialog on the owner's window. For a parent window centred at (960,540) and a
    // 1000x640 rect whose centre is (499,319), it moves to (461,221).
    if (AParent)
        move(AParent->window()->geometry().center() - rect().center());
}

MacroManagerWindow::~MacroManagerWindow() {
    // The widgets go first, while the rules and the recorder they forward to
    // still exist, and without forwarding anything on the way.
    for (QObject* child : FFrame->findChildren<QObject*>())
        child->blockSignals(true);
    // With these null, a Refresh or FocusMacroList reached while the children are torn down
    // returns without touching a deleted panel.
    FToolbar = nullptr;
    FMacroList = nullptr;
    delete FFrame;
}

// Minimise and close are handed to the rules, which decide what happens and act back through
// MinimiseMainWindow and CloseWindow.
QWidget* MacroManagerWindow::MakeTitleBar() {
    auto* bar = new QFrame(this);
    bar->setObjectName("TitleBar");
    bar->setProperty("role", "titleBar");
    bar->setFixedHeight(kTitleBarHeight);
    auto* icon = new QLabel(bar);
    icon->setPixmap(QIcon(":/artwork/quorvane.svg").pixmap(26, 26));
    BTNMIN = MakeBarButton("BTNMIN", "title", bar);
    BTNMIN->setIcon(QIcon(":/artwork/minimise.svg"));
    BTNCLOSE = MakeBarButton("BTNCLOSE", "title", bar);
    BTNCLOSE->setIcon(QIcon(":/artwork/close.svg"));
    connect(BTNMIN, &QPushButton::clicked, this, [this] { FRules->BtnMinClick(); });
    connect(BTNCLOSE, &QPushButton::clicked, this, [this] { FRules->BtnCloseClick(); });
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(14, 0, 6, 0);
    row->addWidget(icon);
    row->addSpacing(8);
    row->addWidget(MakeLabel("Label21", "Macro Manager", "caption", bar));
    row->addStretch();
    row->addWidget(BTNMIN);
    row->addWidget(BTNCLOSE);
    return bar;
}

QWidget* MacroManagerWindow::MakeBottomBar() {
    auto* bar = new QFrame(this);
    bar->setObjectName("BottomBar");
    bar->setProperty("role", "bottomBar");
    bar->setFixedHeight(kBottomBarHeight);
    BTNOK = MakeBarButton("BTNOK", "dialog", bar);
    BTNCANCEL = MakeBarButton("BTNCANCEL", "dialog", bar);
    SetEnglishText(BTNOK, "OK");
    SetEnglishText(BTNCANCEL, "Cancel");
    // Neither button may become the dialog's default, so Enter in the editor or list does not
    // press OK or Cancel.
    BTNOK->setAutoDefault(false);
    BTNCANCEL->setAutoDefault(false);
    connect(BTNOK, &QPushButton::clicked, this, [this] { FRules->BtnOKClick(); });
    connect(BTNCANCEL, &QPushButton::clicked, this, [this] { FRules->BtnCancelClick(); });
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(18, 0, 18, 0);
    row->addStretch();
    row->addWidget(BTNOK);
    row->addSpacing(16);
    row->addWidget(BTNCANCEL);
    return bar;
}

void MacroManagerWindow::Refresh() {
    // FToolbar is the last panel assigned in the constructor, so a null one means the rules called
    // back before all panels existed.
    if (!FToolbar)
        return; // still being built
    FMacroList->ShowState();
    FOptions->ShowState();
    FActions->ShowState();
    FToolbar->ShowState();
    // The title-bar and bottom-bar buttons follow the same ControlsEnabled flag that the panels
    // use.
    const bool enabled = FRules->Controls().ControlsEnabled;
    BTNMIN->setEnabled(enabled);
    BTNCLOSE->setEnabled(enabled);
    BTNOK->setEnabled(enabled);
    BTNCANCEL->setEnabled(enabled);
}

void MacroManagerWindow::FocusMacroList() {
    if (FMacroList)
        FMacroList->FocusList();
}

int MacroManagerWindow::ShowDialog(const std::string& ATitle, const std::string& AText) {
    // The result of the message dialog goes back to the rules unchanged.
    return gui::ShowDialog(Q(ATitle), Q(AText), this);
}

TCreateMacroOutcome MacroManagerWindow::ShowCreateMacro(const std::filesystem::path& AFolder) {
    return gui::ShowCreateMacro(this, AFolder);
}

void MacroManagerWindow::CloseWindow(int AModalResult) {
    // Ends exec() with AModalResult, which ShowMacroManager then maps to OK or Cancel.
    done(AModalResult);
}

// Minimises the owner's top-level window; without an owner, the manager minimises itself.
void MacroManagerWindow::MinimiseMainWindow() {
    if (QWidget* owner = parentWidget())
        owner->window()->showMinimized();
    else
        showMinimized();
}

// QDialog::reject is never called, so only the rules, through CloseWindow, actually close the
// dialog.
void MacroManagerWindow::reject() {
    // Escape goes the way of Cancel, with its question; a recording ends only
    // with Stop.
    if (!FRules->Controls().Recording)
        FRules->BtnCancelClick();
}

void MacroManagerWindow::mousePressEvent(QMouseEvent* AEvent) {
    // The frameless window is moved by dragging it anywhere.
    if (AEvent->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    // Passed on so that QDialog's own mouse handling still runs after a drag is started.
    QDialog::mousePressEvent(AEvent);
}

MacroManagerOutcome ShowMacroManager(QWidget* AParent, HookFactory& AHooks,
                                     TMACROKEYINFOLIST& AList, int AIndex,
                                     const std::filesystem::path& AFolder) {
    MacroManagerWindow window(AHooks, AList, AIndex, AFolder, AParent);
    MacroManagerOutcome outcome;
    // Any result other than kDialogOK counts as cancel.
    outcome.ModalResult = window.exec() == kDialogOK ? kDialogOK : kDialogCancel;
    // Finish receives the caller's list by reference and fills outcome.Index; the file result it
    // returns says whether writing succeeded.
    const MacroFileResult files = window.Rules().Finish(outcome.ModalResult, AList, outcome.Index);
    if (!files.Ok())
        gui::ShowDialog(Tr(texts::kMacroWarning), Tr(texts::kMacroFilesNotWritten), AParent);
    return outcome;
}

} // namespace qv::gui
