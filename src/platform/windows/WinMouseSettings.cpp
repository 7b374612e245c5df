// The system mouse settings of Windows: SystemParametersInfoW for pointer
// speed, acceleration and wheel lines, written to the user's profile and
// announced to every window; SetDoubleClickTime for the double-click time.
#include "platform/mouse/MouseSettingMapping.h"
#include "platform/mouse/SystemMouseSettings.h"

#include <windows.h>

namespace qv {

namespace {

// Every setter except the double-click time writes the change to the user's profile and broadcasts
// it to all windows.
constexpr UINT kStoreAndAnnounce = SPIF_UPDATEINIFILE | SPIF_SENDCHANGE;

// Any nonzero BOOL from the system counts as applied.
MouseSettingResult ResultOf(BOOL done) {
    return done ? MouseSettingResult::Applied : MouseSettingResult::Failed;
}

class WinMouseSettings final : public SystemMouseSettings {
public:
    MouseSettingResult SetPointerSpeed(int speed) override {
        // SPI_SETMOUSESPEED takes the clamped speed itself in the pointer argument, not a pointer
        // to it.
        const auto value = static_cast<INT_PTR>(ClampPointerSpeed(speed));
        return ResultOf(SystemParametersInfoW(SPI_SETMOUSESPEED, 0, reinterpret_cast<PVOID>(value),
                                              kStoreAndAnnounce));
    }

    MouseSettingResult SetAcceleration(int preset) override {
        const TAccelerationPreset p = AccelerationPresetOf(preset);
        // SPI_SETMOUSE reads three ints in this order: the two thresholds, then the acceleration.
        int values[3] = {p.FirstThreshold, p.SecondThreshold, p.Acceleration};
        return ResultOf(SystemParametersInfoW(SPI_SETMOUSE, 0, values, kStoreAndAnnounce));
    }

    MouseSettingResult SetWheelScrollLines(int lines) override {
        // The wheel line count goes in the uint argument, and the pointer argument stays null.
        return ResultOf(SystemParametersInfoW(SPI_SETWHEELSCROLLLINES,
                                              static_cast<UINT>(ClampWheelScrollLines(lines)),
                                              nullptr, kStoreAndAnnounce));
    }

    MouseSettingResult SetDoubleClickTime(int milliseconds) override {
        // The time is clamped before the call, so an out-of-range request is not rejected. It is
        // set to the nearest allowed value.
        return ResultOf(::SetDoubleClickTime(static_cast<UINT>(ClampDoubleClickTime(milliseconds))));
    }
};

} // namespace

std::unique_ptr<SystemMouseSettings> CreateDesktopMouseSettings() {
    return std::make_unique<WinMouseSettings>();
}

} // namespace qv
