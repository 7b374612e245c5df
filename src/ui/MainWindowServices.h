// What the main window's rules need from a real window and from the thread
// that talks to the mouse. The Qt window gives both; tests give stand-ins.
#pragma once

#include "device/uiHIDData.h"
#include "profiles/ProfileFileDialog.h"
#include "ui/AssignmentWindows.h"
#include "ui/WindowTimer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qv {

// The message dialog's results: 1 for OK, 2 for Cancel and every other way
// of closing it.
inline constexpr int kDialogOK = 1;
inline constexpr int kDialogCancel = 2;

class TMainWindowHost : public TAssignmentWindows {
public:
    virtual ~TMainWindowHost() = default;
    // The program's modal dialog; the texts are shown as given.
    virtual int ShowDialog(const std::string& ATitle, const std::string& AText) = 0;
    // The plain system message box.
    virtual void ShowPlainMessage(const std::string& AText) = 0;
    virtual std::optional<std::string> ChooseFile(const TFileDialogRequest& ARequest) = 0;
    // Opens a file or web address with the desktop; nothing is reported.
    virtual void OpenWithShell(const std::string& ATarget) = 0;
    // Closes the window, which ends the program.
    virtual void CloseWindow() = 0;
    virtual void Minimise() = 0;
    // The rules' state changed: show it.
    virtual void Refresh() = 0;
    virtual std::unique_ptr<TWindowTimer> MakeTimer() = 0;
};

// Runs device work in the order it is posted, away from the window's thread,
// so that the window stays responsive while the mouse is written.
class TDeviceQueue {
public:
    virtual ~TDeviceQueue() = default;
    // AWork runs with the transport; ADone then runs on the window's thread.
    virtual void Post(std::function<void(TuiHIDData&)> AWork, std::function<void()> ADone) = 0;
    // From device work: AEvent runs on the window's thread.
    virtual void ToWindow(std::function<void()> AEvent) = 0;
};

} // namespace qv
