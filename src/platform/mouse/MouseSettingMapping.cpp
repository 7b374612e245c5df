/*
 * Pure helpers for the desktop mouse settings: range clamps, the fold of several desktops' results
 * into one, and the mapping of the window's speed and acceleration values onto GNOME's and X11's
 * scales. Every mapping clamps its input first, so an out-of-range value lands on the nearest end
 * of its range. ChooseDesktops splits a colon-separated desktop list and decides which back ends
 * take part.
 */
#include "platform/mouse/MouseSettingMapping.h"

#include <algorithm>
#include <cctype>

namespace qv {
namespace {

// Compares byte by byte. The unsigned char cast keeps bytes above 127 from reaching tolower as
// negative values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

} // namespace

int ClampPointerSpeed(int speed) {
    return std::clamp(speed, kPointerSpeedMin, kPointerSpeedMax);
}

int ClampAccelerationPreset(int preset) {
    return std::clamp(preset, kAccelerationPresetMin, kAccelerationPresetMax);
}

int ClampWheelScrollLines(int lines) {
    return std::clamp(lines, kWheelScrollLinesMin, kWheelScrollLinesMax);
}

int ClampDoubleClickTime(int milliseconds) {
    return std::clamp(milliseconds, kDoubleClickTimeMin, kDoubleClickTimeMax);
}

MouseSettingResult CombineMouseSettingResults(MouseSettingResult a, MouseSettingResult b) {
    if (a == MouseSettingResult::Failed || b == MouseSettingResult::Failed)
        return MouseSettingResult::Failed;
    if (a == MouseSettingResult::Applied || b == MouseSettingResult::Applied)
        return MouseSettingResult::Applied;
    return MouseSettingResult::Unsupported;
}

double GnomePointerSpeed(int speed) {
    const int s = ClampPointerSpeed(speed);
    constexpr int kMiddle = 10;
    // For example, speed 1 gives (1-10)/9 = -1.0 and speed 15 gives 5/10 = 0.5. Speed 0 is clamped
    // to 1 first.
    if (s <= kMiddle)
        return static_cast<double>(s - kMiddle) / (kMiddle - kPointerSpeedMin);
    return static_cast<double>(s - kMiddle) / (kPointerSpeedMax - kMiddle);
}

const char* GnomeAccelProfile(int preset) {
    return AccelerationPresetOf(preset).Acceleration == 0 ? "flat" : "adaptive";
}

TAccelerationPreset AccelerationPresetOf(int preset) {
    static constexpr TAccelerationPreset kPresets[] = {{0, 0, 0}, {7, 0, 1}, {4, 6, 2}, {4, 0, 1}};
    // The clamp keeps the index inside the four entries. For example, preset 2 picks {4, 6, 2}.
    return kPresets[ClampAccelerationPreset(preset)];
}

TX11PointerControl X11PointerControlOf(int preset) {
    const TAccelerationPreset p = AccelerationPresetOf(preset);
    // For example, preset 2 has acceleration 2 and becomes 4/1 above its second threshold 6, while
    // preset 3 becomes 2/1 above its first threshold 4.
    switch (p.Acceleration) {
    case 0:
        return {1, 1, 0};
    case 1:
        return {2, 1, p.FirstThreshold};
    default:
        return {4, 1, p.SecondThreshold};
    }
}

TDesktopChoice ChooseDesktops(std::string_view currentDesktop, std::string_view sessionType,
                              bool hasDisplay) {
    TDesktopChoice choice;
    std::size_t start = 0;
    // The <= test lets an empty string, or a trailing colon, still yield one empty name, which
    // matches nothing. The last name ends at size(), and start = size()+1 ends the loop. For
    // example, "ubuntu:GNOME" sets Gnome.
    while (start <= currentDesktop.size()) {
        const std::size_t end = std::min(currentDesktop.find(':', start), currentDesktop.size());
        const std::string_view name = currentDesktop.substr(start, end - start);
        if (EqualsIgnoringCase(name, "GNOME") || StartsWithIgnoringCase(name, "GNOME-") ||
            EqualsIgnoringCase(name, "Unity"))
            choice.Gnome = true;
        if (EqualsIgnoringCase(name, "KDE"))
            choice.Kde = true;
        start = end + 1;
    }
    choice.X11 = hasDisplay && !EqualsIgnoringCase(sessionType, "wayland") && !choice.Gnome;
    return choice;
}

} // namespace qv
