// What the configuration program and the companion monitor program agree
// on: window names, program names, the messages they exchange and how long
// a sender waits for an answer. The monitor only needs an endpoint (on
// Windows a top-level window of class kMonitorWindowClass) that accepts the
// messages sent to it and returns promptly.
#pragma once

#include "platform/companion/CompanionBus.h"

#include <chrono>
#include <cstdint>
#include <string_view>

namespace qv {

// The configuration program's main window class; also its single-instance name.
inline constexpr std::string_view kConfigWindowClass = "TQXCfgMain";
inline constexpr std::string_view kSingleInstanceName = "TQXCfgMain";

inline constexpr std::string_view kMonitorWindowClass = "TQXMonMain";
// The monitor's single-instance name, which holds also where no session bus
// runs to tell by its bus name.
inline constexpr std::string_view kMonitorSingleInstanceName = "TQXMonMain";
inline constexpr std::string_view kMonitorWindowCaption = "QX_MONITOR_EX";
inline constexpr std::string_view kMonitorProgramWindows = "QXMon.exe";
inline constexpr std::string_view kMonitorProgramLinux = "quorvane-monitor";
// The configuration program, which the monitor starts from its own folder.
inline constexpr std::string_view kConfigurationProgramLinux = "quorvane";
#ifdef _WIN32
inline constexpr std::string_view kMonitorProgram = kMonitorProgramWindows;
#else
inline constexpr std::string_view kMonitorProgram = kMonitorProgramLinux;
#endif

// The message numbers (kMsg...) and TCompanionMessage are those of
// platform/companion/CompanionBus.h. 7035 carries WParam kReportRateUnchanged,
// or kReportRateChanged after an Apply that changed the report rate, and
// LParam the active profile index; 7037 WParam the new interface language
// index and LParam 0; 7040 WParam 0 for profile 1, any other value profile 2.
// A sender of 7038 first writes the recorded macro into the stored value
// "RecordRPROFILE.pfd".
inline constexpr std::uint64_t kReportRateUnchanged = 1;
inline constexpr std::uint64_t kReportRateChanged = 0;

// How long the configuration window waits for the monitor to take 7035 or
// 7037: long enough for a monitor that merely updates its icon, short
// enough that a monitor that hangs does not freeze the window.
inline constexpr std::chrono::milliseconds kMonitorAnswerTimeout{250};
// How long a caller that must know the outcome (the command line's profile
// switch) waits for the configuration window to take 7040: the window saves
// the profile set before it answers.
inline constexpr std::chrono::milliseconds kWindowAnswerTimeout{3000};

} // namespace qv
