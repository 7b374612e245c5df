// The desktop's own mouse settings that a profile carries: pointer speed,
// pointer acceleration, wheel lines and double-click time. The program hands
// them to whatever desktop runs; each desktop takes the ones it knows.
//
// Every implementation clamps a value to the range below before it maps it,
// so a stored profile with an out-of-range word can never reach the desktop
// as such.
//
// How the values reach each Linux desktop (see MouseSettingMapping.h):
//   pointer speed 1..20  GNOME  org.gnome.desktop.peripherals.mouse speed
//                               1 -> -1.0, 10 -> 0.0, 20 -> 1.0, linear
//                               between (1..10 in ninths, 10..20 in tenths)
//   acceleration 0..3    GNOME  accel-profile: 0 -> "flat", 1..3 -> "adaptive"
//                        X11    XChangePointerControl (numerator/denominator,
//                               threshold): 0 -> 1/1, 0; 1 -> 2/1, 7;
//                               2 -> 4/1, 6; 3 -> 2/1, 4
//   wheel lines 1..10    KDE    kdeglobals [KDE] WheelScrollLines
//   double-click ms      GNOME  double-click (org.gnome.desktop.peripherals.mouse,
//                               or org.gnome.settings-daemon.peripherals.mouse
//                               on older GNOME)
//                        KDE    kdeglobals [KDE] DoubleClickInterval
// A setting that no running desktop knows is left alone.
#pragma once

#include <cstdint>
#include <memory>

namespace qv {

inline constexpr int kPointerSpeedMin = 1;
inline constexpr int kPointerSpeedMax = 20;
inline constexpr int kAccelerationPresetMin = 0;
inline constexpr int kAccelerationPresetMax = 3;
inline constexpr int kWheelScrollLinesMin = 1;
inline constexpr int kWheelScrollLinesMax = 10;
// The double-click times the window offers.
inline constexpr int kDoubleClickTimeMin = 200;
inline constexpr int kDoubleClickTimeMax = 900;

enum class MouseSettingResult {
    Applied,     // at least one desktop took the value, none failed
    Unsupported, // no running desktop has this setting
    Failed,      // a desktop that has it could not be written
};

// The window's copy of the three settings that an Apply hands to the
// desktop, in the order of their 12-byte image (three 32-bit integers).
struct TSystemMouseSettings {
    std::int32_t PointerSpeed = 10;
    std::int32_t WheelScrollLines = 3;
    std::int32_t AccelerationLevel = 0;
    bool operator==(const TSystemMouseSettings&) const = default;
};
inline constexpr std::uint32_t kSystemMouseSettingsSize = 12;

class SystemMouseSettings {
public:
    virtual ~SystemMouseSettings() = default;

    virtual MouseSettingResult SetPointerSpeed(int speed) = 0;
    virtual MouseSettingResult SetAcceleration(int preset) = 0;
    virtual MouseSettingResult SetWheelScrollLines(int lines) = 0;
    // Takes effect at once, not at the next Apply.
    virtual MouseSettingResult SetDoubleClickTime(int milliseconds) = 0;
};

// The desktop that runs nothing we know: every setting is Unsupported.
class NullMouseSettings final : public SystemMouseSettings {
public:
    MouseSettingResult SetPointerSpeed(int) override { return MouseSettingResult::Unsupported; }
    MouseSettingResult SetAcceleration(int) override { return MouseSettingResult::Unsupported; }
    MouseSettingResult SetWheelScrollLines(int) override { return MouseSettingResult::Unsupported; }
    MouseSettingResult SetDoubleClickTime(int) override { return MouseSettingResult::Unsupported; }
};

// What an Apply does with the three settings, in the order the desktop gets
// them: acceleration, pointer speed, wheel lines. Returns the worst result.
MouseSettingResult ApplySystemMouseSettings(SystemMouseSettings& target,
                                            const TSystemMouseSettings& settings);

// The settings of the running desktop, chosen from XDG_CURRENT_DESKTOP,
// XDG_SESSION_TYPE and DISPLAY (several desktops may take part). Never null.
std::unique_ptr<SystemMouseSettings> CreateDesktopMouseSettings();

} // namespace qv
