// The rules of the main configuration window: start-up, pages, Apply with
// its progress display, OK, Cancel and Close with the save question, the
// profile buttons, Restore, Reset All, Load File, Save As, the interface
// language, help and web links, and the messages from the companion monitor.
//
// The window keeps no profile of its own: every edit goes into the data
// module's working copy (TDM::FCurrentProfileInfo) and sets SettingsChanged.
// The mouse is written on the device queue with copies of what it gets, so a
// second Apply or a profile switch never starts halfway through one: an Apply
// asked for while one runs follows it, and a switch's device writes queue
// behind it.
#pragma once

#include "app/ApplyService.h"
#include "app/ProgramPaths.h"
#include "localisation/uiLanguage.h"
#include "ui/ButtonAssignment.h"
#include "ui/MainWindowServices.h"
#include "ui/ModalHold.h"
#include "ui/PerformancePage.h"
#include "ui/WebLink.h"
#include "ui/uiCommandSetting.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv {

inline constexpr int kPageCount = 4; // MAIN, DPI, LIGHT, INFO
inline constexpr int kProgressStart = 50;
inline constexpr std::chrono::milliseconds kProgressInterval{100};
inline constexpr std::chrono::milliseconds kProgressIntervalAfterRateChange{200};
inline constexpr std::chrono::milliseconds kProgressLastInterval{1000};
inline constexpr std::chrono::milliseconds kCloseAfterOKInterval{500};

// The name the language box shows for Russian: a Latin capital P, then the
// Cyrillic letters of "усский".
inline constexpr std::string_view kRussianBoxName = "P\u0443\u0441\u0441\u043a\u0438\u0439";

// The web address the information page names. No address of the maker is
// known yet: this one lies under a reserved name that never answers, so the
// page shows no link (see WebLinkTarget).
inline constexpr std::string_view kWebsiteText = "www.quorvane.example";

enum class TApplyOrigin : std::uint8_t { Apply, OK };

// Everything the widgets show besides the pages' own controls.
struct TMainWindowControls {
    int Page = 0;
    bool ProgressVisible = false;
    int ProgressValue = kProgressStart;
    bool ApplyEnabled = false; // until the mouse is there, or 1.5 s after start
    bool OKEnabled = true;
    int ProfileButton = 0; // the pressed profile button, 0 or 1
    std::vector<std::string> LanguageItems;
    int LanguageItem = -1;
    // Point sizes by language; nullopt keeps the design's size.
    std::optional<int> ButtonFontSize;
    std::optional<int> AssignmentFontSize;
    std::string MenuFontFamily;
    std::string Title; // the application title
};

struct TMainWindowDependencies {
    TDM& DM;
    TuiLanguage& Language;
    Registry& RegistryStore;
    TCompanionLink& Companion;
    TWindowEffects& Effects;
    TDeviceQueue& Device;
    // The transport the device queue works with (for the Apply service;
    // only the queue's thread uses it).
    TuiHIDData& Hid;
    // The monitor program's folder, and the help files' and cursors'.
    TProgramFolders Folders;
    // Hands the desktop's pointer settings to the worker without waiting.
    std::function<void(const TSystemMouseSettings&)> HandSystemMouseSettings;
    // The mouse's pauses on the device thread; a real sleep in the program.
    std::function<void(std::chrono::milliseconds)> DeviceWait;
};

class TMainWindowRules {
public:
    // AHost is the window that shows the rules' state.
    TMainWindowRules(TMainWindowHost& AHost, TMainWindowDependencies ADependencies);
    TMainWindowRules(const TMainWindowRules&) = delete;
    TMainWindowRules& operator=(const TMainWindowRules&) = delete;

    // Start-up: pages, settings copies, languages, folders, the profile
    // reflected into the controls; ends with no unsaved changes.
    void InitialiseWindow();
    // The window is shown: the report rate counts as unchanged and the
    // monitor is started or raised. Only the first time: a restored window
    // is shown again.
    void FormShow();

    const TMainWindowControls& Controls() const { return FControls; }
    TPerformancePage& Performance() { return FPerformance; }
    // A user event on a page's controls: it runs, then the window shows the
    // new state.
    void PageEvent(const std::function<void(TPerformancePage&)>& AEvent) {
        AEvent(FPerformance);
        FHost.Refresh();
    }
    TButtonAssignment& Assignment() { return FAssignment; }
    const TMainWindowShared& Shared() const { return FShared; }
    TMainWindowShared& Shared() { return FShared; }
    bool ApplyRunning() const { return FApplyRunning; }
    const std::string& ProfilePath() const { return FProfilePath; }
    const std::string& MacroPath() const { return FMacroPath; }
    int NoLogoOption() const { return FNoLogoOptionHideLogo; }

    // Handlers.
    void ShowPage(int APage);
    void BtnApplyClick();
    void BtnOKClick();
    void BtnCancelClick(); // and the close button
    void BTNMINClick();
    // ADone runs once the switch has been stored and sent to the mouse (at
    // once when there was nothing to switch).
    void BtnProfileClick(int AProfileGroupIndex, std::function<void()> ADone = {});
    void BtnRestorMouseUp();
    void BTNRESTOREALLClick();
    void BtnLoadMouseUp();
    void BtnSaveMouseUp();
    void PopBoxLanguageChange(int AItem);
    void BtnHelpClick();
    void Label17Click();
    void DeviceArrival();

    // The companion monitor's messages.
    void CloseConfiguration(); // 7036
    void TakeRecordedMacro();  // 7038
    // 7040; ADone as for BtnProfileClick.
    void SelectProfile(std::uint64_t AWParam, std::function<void()> ADone = {});
    // One of the three above by its number; false for a message the window
    // does not accept (it is ignored). 7038 and 7040 wait while a modal
    // window is open (see ModalHold.h). ADone runs once the message has been
    // carried out and stored, or at once for one that is ignored.
    bool AcceptCompanionMessage(const TCompanionMessage& AMessage,
                                std::function<void()> ADone = {});
    // The modal windows open now; a window the widgets open themselves
    // counts itself with a TModalScope.
    TModalHold& ModalWindows() { return FModalHold; }

    // The profile into the controls: the desktop and light settings copies
    // from the profile, then the six commands in set mode.
    void ReflectProfile();

private:
    void FillLanguageBox();
    void TranslateWindow();
    void LoadSettingsCopies();
    void AskToSaveChanges();
    void StartApply(TApplyOrigin AOrigin);
    void ApplyFinished(TApplyOrigin AOrigin, const std::shared_ptr<TApplyJob>& AJob,
                       const std::shared_ptr<TApplyJobResult>& AResult, bool ASaved, int APicks);
    void StartProgress(bool ASlow);
    void TimerProcessTimer();
    void Timer2Timer();
    void SetOriginEnabled(TApplyOrigin AOrigin, bool AEnabled);
    int LanguageIndexOfItem(int AItem) const;

    TModalHold FModalHold;
    TModalCountingHost FCountingHost;
    // The window, through FCountingHost: every modal window the rules open
    // is counted.
    TMainWindowHost& FHost;
    TMainWindowDependencies D;
    TMainWindowShared FShared;
    TPerformancePage FPerformance;
    TApplyService FApply;
    TuiCommandSetting FCommands;
    TMainWindowControls FControls;
    std::vector<int> FLanguageOfItem; // the language position of each box item
    std::unique_ptr<TWindowTimer> TimerProcess;
    std::unique_ptr<TWindowTimer> Timer2;

    int FNoLogoOptionHideLogo = 0;
    std::string FMacroPath;
    std::string FProfilePath;
    bool FShown = false; // FormShow has run
    bool FApplyRunning = false;
    TApplyOrigin FRunningOrigin = TApplyOrigin::Apply;
    std::optional<TApplyOrigin> FPendingApply;
    // After FMacroPath, which it renews.
    TButtonAssignment FAssignment;
};

} // namespace qv
