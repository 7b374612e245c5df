// The monitor program's texts, in English; each passes through the
// translation look-up (ui.local holds them for every shipped language).
#pragma once

#include <string_view>

namespace qv::texts {

// The title of every notice and the first line of the tooltip.
inline constexpr std::string_view kMonitorTitle = "Quorvane monitor";
// The two profile entries are checkable; the one for the active slot is checked.
inline constexpr std::string_view kMenuProfile1 = "Profile 1";
inline constexpr std::string_view kMenuProfile2 = "Profile 2";
// Disabled while the configuration window runs.
inline constexpr std::string_view kMenuOpenConfiguration = "Open configuration";
inline constexpr std::string_view kMenuQuit = "Quit";
inline constexpr std::string_view kMouseConnected = "Mouse connected";
inline constexpr std::string_view kMouseNotConnected = "Mouse not connected";
// Used in switch notices and as a tooltip line.
inline constexpr std::string_view kProfile1Active = "Profile 1 is active";
inline constexpr std::string_view kProfile2Active = "Profile 2 is active";
// Added on its own line when a saved switch was not taken by the mouse.
inline constexpr std::string_view kSwitchWaitsForMouse =
    "The mouse takes the profile with the next Apply.";
inline constexpr std::string_view kSwitchNotSaved = "The profile switch could not be saved.";
// Shown when the window is found but not reachable; nothing is switched.
inline constexpr std::string_view kWindowUnreachable =
    "The configuration window runs but cannot be reached; choose the profile there.";

} // namespace qv::texts
