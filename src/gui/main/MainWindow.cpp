/*
 * Builds the frameless main window and acts as the host its TMainWindowRules calls back into. The
 * constructor makes the rules first, then the title bar, tab row, progress bar, stacked pages and
 * bottom bar, each of whose buttons calls one rules method. State flows back through Refresh: it
 * reshows the language when that changes, builds a page the first time it is shown, sets the tabs,
 * profile buttons, progress bar, Apply and OK, and has each built page run ShowState. Dialogs,
 * file choice, shell opening, timers and the key and macro windows are handed to shared gui
 * helpers.
 */
#include "gui/main/MainWindow.h"

#include "gui/bridge/QtWindowTimer.h"
#include "gui/bridge/Text.h"
#include "gui/capture/KeyCaptureWindow.h"
#include "gui/dialog/MessageDialog.h"
#include "gui/macros/MacroManagerWindow.h"
#include "gui/main/DpiPage.h"
#include "gui/main/InfoPage.h"
#include "gui/main/LightPage.h"
#include "gui/main/MainPage.h"
#include "gui/main/PageParts.h"
#include "gui/skin/CursorFile.h"
#include "gui/skin/Skin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace qv::gui {

MainWindow::MainWindow(MainWindowParts AParts, QWidget* AParent)
    : QWidget(AParent, Qt::Window | Qt::FramelessWindowHint), FParts(std::move(AParts)) {
    setObjectName("TQXCfgMain");
    setWindowTitle(QStringLiteral("QX_CONFIG_EX"));
    setFixedSize(kWidth, kHeight);
    // The rules get this window as their host and are made before any widget; Refresh returns
    // early until the widgets it needs exist.
    FRules = std::make_unique<TMainWindowRules>(*this, FParts.Rules);

    TabControlMain = new QStackedWidget(this);
    TabControlMain->setObjectName("TabControlMain");
    // The other pages are made when first shown, so the window opens sooner.
    FMainPage = new MainPage(*FRules, TabControlMain);
    TabControlMain->addWidget(FMainPage);
    // Pages 1 to 3 start as empty placeholders, so the stack's indexes match the page numbers from
    // the start.
    for (int page = 1; page < kPageCount; ++page)
        TabControlMain->addWidget(new QWidget(TabControlMain));

    ProgressBarTime = new QProgressBar(this);
    ProgressBarTime->setObjectName("ProgressBarTime");
    ProgressBarTime->setRange(0, 100);
    ProgressBarTime->setTextVisible(false);
    ProgressBarTime->setFixedHeight(8);
    // Hidden, it keeps its place, so the pages do not move when it shows.
    QSizePolicy keep = ProgressBarTime->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    ProgressBarTime->setSizePolicy(keep);
    ProgressBarTime->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(MakeTitleBar());
    layout->addWidget(MakeTabs());
    layout->addWidget(ProgressBarTime);
    layout->addWidget(TabControlMain, 1);
    layout->addWidget(MakeBottomBar());

    // InitialiseWindow runs once every widget exists, and the cursors load after it so that
    // findChildren reaches every button built so far; pages built later get the hand cursor in
    // EnsurePage.
    FRules->InitialiseWindow();
    LoadCustomCursors();
    // The window is moved by the difference of the two centres: an available area of 1920x1040 at
    // the origin has centre (959,519), the 800x638 window's rect centre is (399,318), so the
    // window moves to (560,201).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

MainWindow::~MainWindow() = default;

QPushButton* MainWindow::MakeButton(const char* AName, std::string_view AText, const char* ARole,
                                    std::function<void()> AClick) {
    auto* button = new QPushButton(this);
    button->setObjectName(AName);
    button->setProperty("role", ARole);
    // Buttons with no text, such as the icon-only title buttons, get no English text property, so
    // RetranslateTree leaves them alone.
    if (!AText.empty())
        SetEnglishText(button, AText);
    // The callback is moved into the slot, which calls it on every click.
    connect(button, &QPushButton::clicked, this, [click = std::move(AClick)] { click(); });
    return button;
}

QFrame* MainWindow::MakeBar(const char* AName, const char* ARole, int AHeight) {
    auto* bar = new QFrame(this);
    bar->setObjectName(AName);
    bar->setProperty("role", ARole);
    bar->setFixedHeight(AHeight);
    return bar;
}

QWidget* MainWindow::MakeTitleBar() {
    QFrame* bar = MakeBar("TitleBar", "titleBar", kTitleBarHeight);
    auto* icon = new QLabel(bar);
    icon->setPixmap(QIcon(":/artwork/quorvane.svg").pixmap(32, 32));
    FCaption = new QLabel(bar);
    FCaption->setObjectName("TextCaption");
    FCaption->setProperty("role", "caption");
    PopBoxLanguage = new QComboBox(bar);
    PopBoxLanguage->setObjectName("PopBoxLanguage");
    PopBoxLanguage->setMinimumWidth(150);
    // Its width is the minimum: measuring every language's own name would
    // load the CJK font whatever the language in force.
    PopBoxLanguage->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    PopBoxLanguage->setEditable(false);
    // activated fires only when the user chooses an item, and the item index is passed to the
    // rules.
    connect(PopBoxLanguage, &QComboBox::activated, this,
            [this](int item) { FRules->PopBoxLanguageChange(item); });
    auto* BTNMIN = MakeButton("BTNMIN", {}, "title", [this] { FRules->BTNMINClick(); });
    BTNMIN->setIcon(QIcon(":/artwork/minimise.svg"));
    auto* BtnClose = MakeButton("BtnClose", {}, "title", [this] { FRules->BtnCancelClick(); });
    BtnClose->setIcon(QIcon(":/artwork/close.svg"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 8, 0);
    row->addWidget(icon);
    row->addSpacing(8);
    row->addWidget(FCaption);
    row->addStretch();
    row->addWidget(PopBoxLanguage);
    row->addSpacing(12);
    row->addWidget(BTNMIN);
    row->addWidget(BtnClose);
    return bar;
}

QWidget* MainWindow::MakeTabs() {
    auto* bar = new QWidget(this);
    bar->setObjectName("TabBar");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 4, 16, 0);
    row->setSpacing(4);
    constexpr std::array<std::pair<const char*, std::string_view>, kPageCount> kTabs{
        {{"BtnMainConfig", "MAIN"},
         {"BtnCPI", "DPI"},
         {"BtnColor", "LIGHT"},
         {"BtnUpdate", "INFO"}}};
    for (int page = 0; page < kPageCount; ++page) {
        const auto& [name, text] = kTabs[static_cast<std::size_t>(page)];
        // Each tab asks the rules to show its page index; whether a tab is checked is set again
        // from c.Page in Refresh rather than left to the click's toggle.
        QPushButton* tab = MakeButton(name, text, "tab", [this, page] { FRules->ShowPage(page); });
        tab->setCheckable(true);
        tab->setMinimumWidth(110);
        FTabs[static_cast<std::size_t>(page)] = tab;
        row->addWidget(tab);
    }
    row->addStretch();
    return bar;
}

QWidget* MainWindow::MakeBottomBar() {
    QFrame* bar = MakeBar("BottomBar", "bottomBar", kBottomBarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(6);
    for (int profile = 0; profile < 2; ++profile) {
        // The profile buttons pass index 0 or 1 to the rules; Refresh checks the one equal to
        // c.ProfileButton.
        QPushButton* button = MakeButton(profile == 0 ? "BtnProfile1" : "BtnProfile2",
                                         profile == 0 ? "Profile1" : "Profile2", "profile",
                                         [this, profile] { FRules->BtnProfileClick(profile); });
        button->setCheckable(true);
        FProfileButtons[static_cast<std::size_t>(profile)] = button;
        row->addWidget(button);
    }
    row->addSpacing(12);
    row->addWidget(
        MakeButton("BtnRestor", "Restore", "bottom", [this] { FRules->BtnRestorMouseUp(); }));
    row->addWidget(MakeButton("BTNRESTOREALL", "Reset All", "bottom",
                              [this] { FRules->BTNRESTOREALLClick(); }));
    row->addWidget(
        MakeButton("BtnLoad", "Load File", "bottom", [this] { FRules->BtnLoadMouseUp(); }));
    row->addWidget(
        MakeButton("BtnSave", "Save As", "bottom", [this] { FRules->BtnSaveMouseUp(); }));
    row->addStretch();
    // Apply and OK are kept in members because Refresh enables them from the rules' state.
    BtnApply = MakeButton("BtnApply", "Apply", "bottom", [this] { FRules->BtnApplyClick(); });
    BtnOK = MakeButton("BtnOK", "OK", "bottom", [this] { FRules->BtnOKClick(); });
    row->addWidget(BtnApply);
    row->addWidget(BtnOK);
    row->addWidget(
        MakeButton("BtnCancel", "Cancel", "bottom", [this] { FRules->BtnCancelClick(); }));
    return bar;
}

void MainWindow::LoadCustomCursors() {
    // Cursor files are looked for in the images subfolder of the data folder.
    const QString images = QString::fromStdString((FParts.Rules.Folders.Data / "images").string());
    FHandCursor = LoadCursorFile(images + "/hand.cur");
    // The hand cursor is kept because pages built later by EnsurePage need it too; if it does not
    // load, the buttons keep their default cursor.
    if (FHandCursor)
        for (QPushButton* button : findChildren<QPushButton*>())
            button->setCursor(*FHandCursor);
    // The window-wide cursor is set only if attack.cur loads.
    if (const auto arrow = LoadCursorFile(images + "/attack.cur"))
        setCursor(*arrow);
}

// --- Showing the rules' state ---

void MainWindow::EnsurePage(int APage) {
    QWidget* page = nullptr;
    // Page 0 is built in the constructor and pages 1 to 3 once, on first request; any other
    // number, or a page already built, returns below with nothing done.
    if (APage == 1 && !FDpiPage)
        page = FDpiPage = new DpiPage(*FRules, TabControlMain);
    else if (APage == 2 && !FLightPage)
        page = FLightPage = new LightPage(*FRules, TabControlMain);
    else if (APage == 3 && !FInfoPage)
        page = FInfoPage = new InfoPage(*FRules, TabControlMain);
    if (!page)
        return;
    QWidget* placeholder = TabControlMain->widget(APage);
    // Inserting at APage pushes the placeholder to APage + 1, so removing it afterwards leaves the
    // new page at its page number.
    TabControlMain->insertWidget(APage, page);
    TabControlMain->removeWidget(placeholder);
    delete placeholder;
    if (FHandCursor)
        for (QPushButton* button : page->findChildren<QPushButton*>())
            button->setCursor(*FHandCursor);
    // Font sizes are applied to the new page alone, because the rest of the window already has
    // them.
    ApplyFontSizes(page);
}

void MainWindow::ShowLanguage() {
    const TMainWindowControls& c = FRules->Controls();
    {
        // The blocker keeps the box from emitting signals while it is cleared, refilled and given
        // its current item.
        const QSignalBlocker blocker(PopBoxLanguage);
        PopBoxLanguage->clear();
        for (const std::string& item : c.LanguageItems)
            PopBoxLanguage->addItem(Q(item));
        PopBoxLanguage->setCurrentIndex(c.LanguageItem);
    }
    // The title is shown both as the application's display name and in the caption label.
    QApplication::setApplicationDisplayName(Q(c.Title));
    FCaption->setText(Q(c.Title));
    // Every label and button made with SetEnglishText is retranslated, and then the rules' button
    // font size is applied.
    RetranslateTree(this);
    ApplyFontSizes(this);
}

void MainWindow::ApplyFontSizes(QWidget* ARoot) {
    const std::optional<int>& size = FRules->Controls().ButtonFontSize;
    // With no size from the rules, the buttons keep whatever size the skin gives them.
    if (!size)
        return;
    // The skin sizes the text by this property (a style sheet's size would
    // win over a widget font).
    const QString points = QString::number(*size);
    for (QPushButton* button : ARoot->findChildren<QPushButton*>()) {
        const QString role = button->property("role").toString();
        // Only tab, bottom and profile buttons are resized, and only when their stored value
        // differs, so repeated calls change nothing.
        if ((role == "tab" || role == "bottom" || role == "profile") &&
            button->property("fontPoints").toString() != points)
            SetSkinProperty(*button, "fontPoints", points);
    }
}

void MainWindow::Refresh() {
    if (!FMainPage || !PopBoxLanguage || !BtnApply)
        return; // still being built
    const TMainWindowControls& c = FRules->Controls();
    // The language is reshown when the rules' language ID differs from the last one shown, or when
    // the box is still empty, as on the first Refresh; OnLanguage is told after the window is
    // updated.
    if (FShownLanguage != FParts.Rules.Language.Lang() || PopBoxLanguage->count() == 0) {
        FShownLanguage = FParts.Rules.Language.Lang();
        ShowLanguage();
        if (FParts.OnLanguage)
            FParts.OnLanguage(FShownLanguage);
    }
    // The page is built before the stack switches to it, so a placeholder is never shown.
    EnsurePage(c.Page);
    TabControlMain->setCurrentIndex(c.Page);
    for (int page = 0; page < kPageCount; ++page)
        ShowValue(FTabs[static_cast<std::size_t>(page)], &QPushButton::setChecked, page == c.Page);
    for (int profile = 0; profile < 2; ++profile)
        ShowValue(FProfileButtons[static_cast<std::size_t>(profile)], &QPushButton::setChecked,
                  profile == c.ProfileButton);
    ProgressBarTime->setValue(c.ProgressValue);
    ProgressBarTime->setVisible(c.ProgressVisible);
    BtnApply->setEnabled(c.ApplyEnabled);
    BtnOK->setEnabled(c.OKEnabled);
    // The main page always exists; the DPI and light pages are refreshed only once built, and the
    // info page gets no ShowState call here.
    FMainPage->ShowState();
    if (FDpiPage)
        FDpiPage->ShowState();
    if (FLightPage)
        FLightPage->ShowState();
}

// --- The host's services ---

int MainWindow::ShowDialog(const std::string& ATitle, const std::string& AText) {
    return gui::ShowDialog(Q(ATitle), Q(AText), this);
}

void MainWindow::ShowPlainMessage(const std::string& AText) {
    QMessageBox::warning(this, windowTitle(), Q(AText));
}

std::optional<std::string> MainWindow::ChooseFile(const TFileDialogRequest& ARequest) {
    // "pfd|*.pfd": the caption, then the pattern.
    const QString filter = Q(ARequest.Filter);
    // Only the first '|' splits the filter: "pfd|*.pfd" becomes "pfd (*.pfd)", and a filter
    // without a bar is passed on as it is.
    const int bar = filter.indexOf('|');
    const QString nameFilter =
        bar < 0 ? filter : QStringLiteral("%1 (%2)").arg(filter.left(bar), filter.mid(bar + 1));
    const QString folder = Q(ARequest.InitialFolder);
    const QString chosen =
        ARequest.Kind == TFileDialogKind::Open
            ? QFileDialog::getOpenFileName(this, Tr("Load File"), folder, nameFilter)
            : QFileDialog::getSaveFileName(this, Tr("Save As"), folder, nameFilter);
    // An empty name means the dialog was cancelled, which is given back as no value.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toStdString();
}

void MainWindow::OpenWithShell(const std::string& ATarget) {
    const QString target = Q(ATarget);
    // A target containing "://" opens as a URL; anything else is treated as a local file path.
    QDesktopServices::openUrl(target.contains("://") ? QUrl(target) : QUrl::fromLocalFile(target));
}

void MainWindow::CloseWindow() {
    // The flag lets closeEvent accept this close instead of turning it into a cancel.
    FClosing = true;
    close();
}

void MainWindow::Minimise() {
    showMinimized();
}

std::unique_ptr<TWindowTimer> MainWindow::MakeTimer() {
    return std::make_unique<QtWindowTimer>();
}

// --- The assignment's windows ---

int MainWindow::ShowSingleKeyWindow(TSINGLEKEYINFO& AKey) {
    return gui::ShowSingleKeyWindow(AKey, FParts.Hooks, this);
}

int MainWindow::ShowComboKeyWindow(TCOMBOKEYINFO& ACombo) {
    return gui::ShowComboKeyWindow(ACombo, FParts.Hooks, this);
}

TMacroManagerOutcome MainWindow::ShowMacroManager(TMACROKEYINFOLIST& AList, int AIndex,
                                                  const std::filesystem::path& AFolder) {
    return gui::ShowMacroManager(this, FParts.Hooks, AList, AIndex, AFolder);
}

// --- Window events ---

void MainWindow::closeEvent(QCloseEvent* AEvent) {
    if (FClosing) {
        AEvent->accept();
        return;
    }
    // Closed by the desktop: as the close button, with the save question,
    // once this close request has been answered.
    AEvent->ignore();
    // The zero-delay timer runs the cancel after this event returns; if the rules then call
    // CloseWindow, FClosing is set and that close is accepted.
    QTimer::singleShot(0, this, [this] { FRules->BtnCancelClick(); });
}

void MainWindow::showEvent(QShowEvent* AEvent) {
    QWidget::showEvent(AEvent);
    // The rules are told only after Qt's own show handling.
    FRules->FormShow();
}

void MainWindow::mousePressEvent(QMouseEvent* AEvent) {
    // The title area moves the frameless window.
    if (AEvent->button() != Qt::LeftButton || AEvent->position().y() > kTitleBarHeight)
        return QWidget::mousePressEvent(AEvent);
    // The platform's own move is tried first; where startSystemMove is unavailable or fails, the
    // window is dragged by hand using the stored offset.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    // The offset runs from the frame's corner to the cursor: a press at global (600,230) with the
    // frame at (560,201) stores (40,29).
    FDragOffset = AEvent->globalPosition().toPoint() - frameGeometry().topLeft();
}

void MainWindow::mouseMoveEvent(QMouseEvent* AEvent) {
    // While the left button is held, the frame follows the cursor less the offset; any move
    // without the button ends the drag.
    if (FDragOffset && (AEvent->buttons() & Qt::LeftButton))
        move(AEvent->globalPosition().toPoint() - *FDragOffset);
    else
        FDragOffset.reset();
    QWidget::mouseMoveEvent(AEvent);
}

} // namespace qv::gui
