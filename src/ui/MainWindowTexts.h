// The main window's messages, in English; each passes through the
// translation look-up where the window translates it.
#pragma once

#include <string_view>

namespace qv::texts {

inline constexpr std::string_view kWarning = "Warning";
inline constexpr std::string_view kMouseAbsent =
    "Please connect your mouse device before apply new settings!";
inline constexpr std::string_view kSaveQuestion =
    "The settings was changed, save the current setting anyway?";
// Our own: an Apply whose saves failed (the mouse is still written).
inline constexpr std::string_view kNotSaved = "The settings could not be saved to disk.";
// Our own: Save As chose a file that could not be written (a full disk, a
// name that is a folder).
inline constexpr std::string_view kSaveAsFailed = "The profile file could not be saved.";
// Shown untranslated, title included.
inline constexpr std::string_view kRestoreQuestion =
    "Are you sure you want to reset this profile ?";
// Two blanks before the question mark.
inline constexpr std::string_view kResetAllQuestion =
    "Are you sure you want to reset all Profiles back to factory settings  ?";

// Button assignment.
inline constexpr std::string_view kDefault = "Default";
inline constexpr std::string_view kWarningBang = "Warning!";
inline constexpr std::string_view kClickRetained = "At least one \"Click\" function to be retained.";
inline constexpr std::string_view kMacroLimit = "You can assign macros to buttons shall not exceed 5 .";

} // namespace qv::texts
