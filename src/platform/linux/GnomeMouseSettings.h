// GNOME keeps the mouse settings in GSettings. Each schema and key is looked
// up before use, so a desktop without them is told Unsupported instead of
// aborting the program (GSettings aborts on an unknown schema or key).
#pragma once

#include "platform/mouse/SystemMouseSettings.h"

#include <mutex>
#include <string>
#include <vector>

namespace qv {

struct TGnomeMouseSchemas {
    // Holds speed, accel-profile and, on current GNOME, double-click.
    std::string Mouse = "org.gnome.desktop.peripherals.mouse";
    // Older GNOME keeps double-click here instead.
    std::string DoubleClickFallback = "org.gnome.settings-daemon.peripherals.mouse";
};

class GnomeMouseSettings final : public SystemMouseSettings {
public:
    explicit GnomeMouseSettings(TGnomeMouseSchemas schemas = {});

    MouseSettingResult SetPointerSpeed(int speed) override;
    MouseSettingResult SetAcceleration(int preset) override;
    MouseSettingResult SetWheelScrollLines(int) override { return MouseSettingResult::Unsupported; }
    MouseSettingResult SetDoubleClickTime(int milliseconds) override;

private:
    const TGnomeMouseSchemas schemas_;
    std::mutex lock_; // the worker and the window may write at the same time
};

} // namespace qv
