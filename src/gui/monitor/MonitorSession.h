// Everything the tray monitor runs on: the registry and the stored profiles,
// the mouse's transport and device notifications, the language manager, the
// rules, the tray with its per-application entries (which follow the window
// in front on X11), and the monitor's endpoint on the companion bus. The
// program and the tests make it the same way.
#pragma once

#include "app/ProgramPaths.h"
#include "app/StoredProfiles.h"
#include "gui/appprofiles/AppProfileTray.h"
#include "gui/bridge/DeviceEvents.h"
#include "gui/monitor/MonitorTray.h"
#include "platform/companion/CompanionBus.h"
#include "platform/instance/InstanceLock.h"
#include "ui/MonitorRules.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace qv::gui {

struct MonitorSessionOptions {
    // "hidraw", "emulator" or "emulator:DIR".
    std::string Device = "hidraw";
    TProgramFolders Folders;
    // Null: the platform's own registry.
    std::unique_ptr<Registry> RegistryStore;
    // False works without device notifications (tests).
    bool WatchDevices = true;
    std::unique_ptr<CompanionBus> Bus; // required
};

enum class MonitorStart : std::uint8_t {
    Running,     // the monitor runs (serving the bus where there is one)
    AnotherRuns, // another monitor runs (its guard, or the bus): this one must end
    Failed,      // the device string names no backend
};

class MonitorSession {
public:
    static std::unique_ptr<MonitorSession> Create(MonitorSessionOptions AOptions,
                                                  MonitorStart& AStart, std::string& AError);
    ~MonitorSession();

    TMonitorRules& Rules() { return *FRules; }
    MonitorTray& Tray() { return *FTray; }
    HidPlatform& Platform() { return *FPlatform; }
    // Null when the user has no configuration folder for the rules file.
    AppProfileTray* AppProfiles() { return FAppProfiles.get(); }
    // The monitor's endpoint is ours (false: there is no session bus).
    bool Serving() const { return FServing; }

private:
    MonitorSession() = default;

    // The single-instance guard "TQXMonMain", held while the session lives.
    std::optional<InstanceLock> FGuard;
    MonitorSessionOptions FOptions;
    std::unique_ptr<Registry> FRegistry;
    std::unique_ptr<TuiLanguage> FLanguage;
    std::unique_ptr<HidPlatform> FPlatform;
    std::unique_ptr<TuiHIDData> FHid;
    std::unique_ptr<TStoredProfiles> FStored;
    std::unique_ptr<MonitorTray> FTray;
    std::unique_ptr<TMonitorRules> FRules;
    std::unique_ptr<AppProfileTray> FAppProfiles;
    std::unique_ptr<DeviceEvents> FEvents;
    bool FServing = false;
};

} // namespace qv::gui
