// The pure part of the desktop mouse settings: clamping, the mapping of each
// value onto a desktop's own scale, and which desktops take part.
#pragma once

#include "platform/mouse/SystemMouseSettings.h"

#include <string_view>

namespace qv {

int ClampPointerSpeed(int speed);
int ClampAccelerationPreset(int preset);
int ClampWheelScrollLines(int lines);
int ClampDoubleClickTime(int milliseconds);

// Failed outranks Applied, which outranks Unsupported.
MouseSettingResult CombineMouseSettingResults(MouseSettingResult a, MouseSettingResult b);

// GNOME's speed in -1..1: the middle speed 10 is the desktop default 0.0;
// 1..10 rise in ninths from -1.0, 10..20 in tenths up to 1.0.
double GnomePointerSpeed(int speed);

// GNOME's accel-profile: no acceleration is "flat", every preset that
// accelerates is "adaptive" (GNOME has no levels).
const char* GnomeAccelProfile(int preset);

// The window's presets as (first threshold, second threshold, acceleration):
// movement above the first threshold is doubled, and with acceleration 2 it
// is doubled again above the second.
struct TAccelerationPreset {
    int FirstThreshold = 0;
    int SecondThreshold = 0;
    int Acceleration = 0;
    bool operator==(const TAccelerationPreset&) const = default;
};
TAccelerationPreset AccelerationPresetOf(int preset);

// X11 has a single stage: movement above Threshold is multiplied by
// Numerator/Denominator. A preset maps onto its strongest stage: x2 above the
// first threshold for acceleration 1, x4 above the second for acceleration 2,
// and 1/1 (none) for acceleration 0.
struct TX11PointerControl {
    int Numerator = 1;
    int Denominator = 1;
    int Threshold = 0;
    bool operator==(const TX11PointerControl&) const = default;
};
TX11PointerControl X11PointerControlOf(int preset);

// Which desktops take the settings. GNOME when XDG_CURRENT_DESKTOP names
// GNOME (or a GNOME-* flavour, or Unity); KDE when it names KDE; X11 when a
// display is set, the session is not Wayland and GNOME, which manages
// acceleration itself, does not take part.
struct TDesktopChoice {
    bool Gnome = false;
    bool Kde = false;
    bool X11 = false;
    bool operator==(const TDesktopChoice&) const = default;
};
TDesktopChoice ChooseDesktops(std::string_view currentDesktop, std::string_view sessionType,
                              bool hasDisplay);

} // namespace qv
