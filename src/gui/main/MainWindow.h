// The main configuration window, "QX_CONFIG_EX": a frameless window with a
// title bar (language box, minimise, close), the tabs MAIN, DPI, LIGHT and
// INFO over four pages, a progress bar over the pages, and the bottom bar.
// It shows the state of its rules and forwards the user's clicks to them.
#pragma once

#include "ui/MainWindowRules.h"

#include <QCursor>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace qv::gui {

class DpiPage;
class HookFactory;
class LightPage;
class MainPage;

// What the window is built on; everything must outlive it.
struct MainWindowParts {
    TMainWindowDependencies Rules;
    // Called whenever the language in force may have changed.
    std::function<void(const std::string& AShortID)> OnLanguage;
    // Makes the keyboard recorders of the windows that record.
    HookFactory& Hooks;
};

class MainWindow final : public QWidget, public TMainWindowHost {
    Q_OBJECT
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 638;
    static constexpr int kTitleBarHeight = 56; // the area that drags the window
    static constexpr int kBottomBarHeight = 64;

    explicit MainWindow(MainWindowParts AParts, QWidget* AParent = nullptr);
    ~MainWindow() override;

    TMainWindowRules& Rules() { return *FRules; }

    // TMainWindowHost
    int ShowDialog(const std::string& ATitle, const std::string& AText) override;
    void ShowPlainMessage(const std::string& AText) override;
    std::optional<std::string> ChooseFile(const TFileDialogRequest& ARequest) override;
    void OpenWithShell(const std::string& ATarget) override;
    void CloseWindow() override;
    void Minimise() override;
    void Refresh() override;
    std::unique_ptr<TWindowTimer> MakeTimer() override;
    // TAssignmentWindows
    int ShowSingleKeyWindow(TSINGLEKEYINFO& AKey) override;
    int ShowComboKeyWindow(TCOMBOKEYINFO& ACombo) override;
    TMacroManagerOutcome ShowMacroManager(TMACROKEYINFOLIST& AList, int AIndex,
                                          const std::filesystem::path& AFolder) override;

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;

private:
    QFrame* MakeBar(const char* AName, const char* ARole, int AHeight);
    QWidget* MakeTitleBar();
    QWidget* MakeTabs();
    QWidget* MakeBottomBar();
    QPushButton* MakeButton(const char* AName, std::string_view AText, const char* ARole,
                            std::function<void()> AClick);
    void LoadCustomCursors();
    void ShowLanguage();
    // Makes page APage when it is shown for the first time.
    void EnsurePage(int APage);
    void ApplyFontSizes(QWidget* ARoot);

    MainWindowParts FParts;
    std::unique_ptr<TMainWindowRules> FRules;
    QComboBox* PopBoxLanguage = nullptr;
    QLabel* FCaption = nullptr;
    std::array<QPushButton*, kPageCount> FTabs{};
    QStackedWidget* TabControlMain = nullptr;
    QProgressBar* ProgressBarTime = nullptr;
    QPushButton* BtnApply = nullptr;
    QPushButton* BtnOK = nullptr;
    std::array<QPushButton*, 2> FProfileButtons{};
    MainPage* FMainPage = nullptr;
    DpiPage* FDpiPage = nullptr;
    LightPage* FLightPage = nullptr;
    QWidget* FInfoPage = nullptr;
    std::optional<QCursor> FHandCursor;
    std::string FShownLanguage;
    bool FClosing = false;
    std::optional<QPoint> FDragOffset;
};

} // namespace qv::gui
