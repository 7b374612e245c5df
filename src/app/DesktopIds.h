// The programs' application IDs: the file names of their desktop entries
// (without ".desktop"). The windows give them as their desktop file name, so
// that Wayland compositors and taskbars match windows to entries.
#pragma once

namespace qv {

inline constexpr const char* kWindowDesktopId = "org.quorvane.Quorvane";
inline constexpr const char* kMonitorDesktopId = "org.quorvane.Quorvane.Monitor";

} // namespace qv
