// Everything the configuration window runs on, made in the program's order:
// the registry and the data module, the mouse's transport with its worker
// thread and device notifications, the language manager, the window, and the
// filter-driver component the window carries (which the program never asks
// to do anything).
// The program and the window tests make it the same way.
#pragma once

#include "app/ApplyService.h"
#include "app/ProgramPaths.h"
#include "gui/bridge/DeviceEvents.h"
#include "gui/bridge/DeviceWorker.h"
#include "gui/bridge/DispatchPump.h"
#include "gui/bridge/KeyboardHook.h"
#include "gui/bridge/WindowEffects.h"
#include "gui/main/MainWindow.h"
#include "device/uiSTDCommand.h"
#include "platform/companion/CompanionBus.h"
#include "platform/filterdriver/FilterDriverSystem.h"

#include <QTranslator>

#include <filesystem>
#include <memory>
#include <string>

namespace qv::gui {

struct WindowSessionOptions {
    // "hidraw", "emulator" or "emulator:DIR".
    std::string Device = "hidraw";
    TProgramFolders Folders;
    // Null: the platform's own registry.
    std::unique_ptr<Registry> RegistryStore;
    // False leaves the desktop's pointer settings alone (tests).
    bool TouchDesktop = true;
    // False works without device notifications (tests).
    bool WatchDevices = true;
    // The link to the monitor program; null: no monitor (tests). The window
    // also serves its own endpoint on it.
    std::unique_ptr<CompanionBus> Bus;
    // Null: the system's keyboard recorders (libuiHook.so from Folders.Library).
    std::unique_ptr<HookFactory> Hooks;
};

class WindowSession {
public:
    // Null with a message in AError when the device string names no backend.
    static std::unique_ptr<WindowSession> Create(WindowSessionOptions AOptions,
                                                 std::string& AError);
    ~WindowSession();

    MainWindow& Window() { return *FWindow; }
    DeviceWorker& Worker() { return *FWorker; }
    TDM& DM() { return *FDM; }
    HookFactory& Hooks() { return *FHooks; }
    TuiLanguage& Language() { return *FLanguage; }
    HidPlatform& Platform() { return *FPlatform; }
    const TuiSTDCommand& STDCommand() const { return *uiSTDCommand1; }

private:
    WindowSession() = default;
    void FollowLanguage(const std::string& AShortID);

    WindowSessionOptions FOptions;
    std::unique_ptr<Registry> FRegistry;
    std::unique_ptr<TuiLanguage> FLanguage;
    std::unique_ptr<TDM> FDM;
    std::unique_ptr<HidPlatform> FPlatform;
    std::unique_ptr<TuiHIDData> FHid;
    std::shared_ptr<SystemMouseSettings> FDesktop;
    std::unique_ptr<CompanionBus> FBus;
    std::unique_ptr<TCompanionLink> FCompanion;
    QTranslator FQtTranslator;
    std::unique_ptr<WindowEffects> FEffects;
    std::unique_ptr<HookFactory> FHooks;
    std::unique_ptr<MainWindow> FWindow;
    std::unique_ptr<DeviceEvents> FEvents;
    std::unique_ptr<FilterDriverSystem> FFilterDriverSystem;
    std::unique_ptr<TuiSTDCommand> uiSTDCommand1;
    std::unique_ptr<DispatchPump> FSTDCommandPump;
    // Destroyed first: work in flight finishes and its completions are
    // dropped before the window they would reach goes away.
    std::unique_ptr<DeviceWorker> FWorker;
};

} // namespace qv::gui
