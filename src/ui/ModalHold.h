// Requests from other programs that change the profile under the window (the
// monitor's profile switch and its recorded macro) must not run inside a
// modal window's event loop: the handler that opened the window still works
// on the profile it showed, and would store its result into the other one.
// They wait until no modal window of the program is open and the handler
// that opened the last one has returned, then run in the order they came.
#pragma once

#include "ui/MainWindowServices.h"

#include <deque>
#include <functional>
#include <memory>

namespace qv {

class TModalHold {
public:
    // ALater fires from the window's event loop once the running handler has
    // returned (a timer started with no interval).
    explicit TModalHold(std::unique_ptr<TWindowTimer> ALater);
    TModalHold(const TModalHold&) = delete;
    TModalHold& operator=(const TModalHold&) = delete;

    // Runs AWork now when nothing is held, else behind what is held.
    void Run(std::function<void()> AWork);
    // A modal window opens, and closes again.
    void Opened();
    void Closed();

    bool AnyOpen() const { return FOpen > 0; }
    std::size_t Held() const { return FHeld.size(); }

private:
    void Release();

    std::unique_ptr<TWindowTimer> FLater;
    int FOpen = 0;
    std::deque<std::function<void()>> FHeld;
};

// Counts one modal window for as long as it lives.
class TModalScope {
public:
    explicit TModalScope(TModalHold& AHold) : FHold(AHold) { FHold.Opened(); }
    ~TModalScope() { FHold.Closed(); }
    TModalScope(const TModalScope&) = delete;
    TModalScope& operator=(const TModalScope&) = delete;

private:
    TModalHold& FHold;
};

// The window as the rules see it: every modal window opened through it is
// counted by AHold; everything else goes straight to the window.
class TModalCountingHost final : public TMainWindowHost {
public:
    TModalCountingHost(TMainWindowHost& AWindow, TModalHold& AHold)
        : FWindow(AWindow), FHold(AHold) {}

    int ShowDialog(const std::string& ATitle, const std::string& AText) override;
    void ShowPlainMessage(const std::string& AText) override;
    std::optional<std::string> ChooseFile(const TFileDialogRequest& ARequest) override;
    int ShowSingleKeyWindow(TSINGLEKEYINFO& AKey) override;
    int ShowComboKeyWindow(TCOMBOKEYINFO& ACombo) override;
    TMacroManagerOutcome ShowMacroManager(TMACROKEYINFOLIST& AList, int AIndex,
                                          const std::filesystem::path& AFolder) override;

    void OpenWithShell(const std::string& ATarget) override { FWindow.OpenWithShell(ATarget); }
    void CloseWindow() override { FWindow.CloseWindow(); }
    void Minimise() override { FWindow.Minimise(); }
    void Refresh() override { FWindow.Refresh(); }
    std::unique_ptr<TWindowTimer> MakeTimer() override { return FWindow.MakeTimer(); }

private:
    TMainWindowHost& FWindow;
    TModalHold& FHold;
};

} // namespace qv
