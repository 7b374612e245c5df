// quorvanectl's exit statuses, so that scripts can tell outcomes apart.
// CLI11's own statuses (100 and up) report malformed arguments.
#pragma once

namespace qv::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;       // anything not listed below
inline constexpr int kExitRefused = 3;       // input refused (e.g. a profile file)
inline constexpr int kExitMouseAbsent = 4;   // no mouse found, or none may be opened
inline constexpr int kExitDeviceFailure = 5; // the mouse did not take or answer a transfer
// The configuration window runs but did not answer a request in time (it
// holds requests while a dialog is open), or cannot be reached at all (no
// session bus); the command did nothing itself, since the window may still
// act on it or would undo it.
inline constexpr int kExitWindowNoAnswer = 6;

} // namespace qv::cli
