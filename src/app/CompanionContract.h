// What the configuration program and the companion monitor program agree
// on: window names, program names and the messages they exchange. The
// monitor only needs a top-level window of class kMonitorWindowClass that
// accepts the messages sent to it and returns promptly.
#pragma once

#include <cstdint>
#include <string_view>

namespace qv {

// The configuration program's main window class; also its single-instance name.
inline constexpr std::string_view kConfigWindowClass = "TQXCfgMain";
inline constexpr std::string_view kSingleInstanceName = "TQXCfgMain";

inline constexpr std::string_view kMonitorWindowClass = "TQXMonMain";
inline constexpr std::string_view kMonitorWindowCaption = "QX_MONITOR_EX";
inline constexpr std::string_view kMonitorProgramWindows = "QXMon.exe";
inline constexpr std::string_view kMonitorProgramLinux = "qxmon";
#ifdef _WIN32
inline constexpr std::string_view kMonitorProgram = kMonitorProgramWindows;
#else
inline constexpr std::string_view kMonitorProgram = kMonitorProgramLinux;
#endif

// Sent to the monitor, after the new state has been stored.
// WParam: kReportRateUnchanged, or kReportRateChanged after an Apply that
// changed the report rate; LParam: the active profile index.
inline constexpr std::uint32_t kMsgProfileActivated = 7035;
// WParam: the new interface language index; LParam: 0.
inline constexpr std::uint32_t kMsgLanguageChanged = 7037;

// Accepted from the monitor; this program never sends them.
// End the configuration program at once, without the save question.
inline constexpr std::uint32_t kMsgCloseConfiguration = 7036;
// A macro recorded on the mouse waits in the stored value "RecordRPROFILE.pfd".
inline constexpr std::uint32_t kMsgRecordedMacroReady = 7038;
// Select a profile: WParam 0 is profile 1, any other value profile 2.
inline constexpr std::uint32_t kMsgSelectProfile = 7040;

inline constexpr std::uint64_t kReportRateUnchanged = 1;
inline constexpr std::uint64_t kReportRateChanged = 0;

// One message as it travels between the programs; the widths are those of
// a 64-bit Windows message (WPARAM unsigned, LPARAM signed).
struct TCompanionMessage {
    std::uint32_t Message = 0;
    std::uint64_t WParam = 0;
    std::int64_t LParam = 0;
};

} // namespace qv
