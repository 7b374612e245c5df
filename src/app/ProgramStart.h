// The start of the configuration program and of the monitor, before any
// window: one instance of each at a time. A second start ends at once,
// silently, with status 0; the first is not brought forward.
#pragma once

#include "app/CompanionContract.h"
#include "platform/instance/InstanceLock.h"

#include <optional>
#include <string_view>

namespace qv {

enum class TStartDecision {
    Run,            // this is the running configuration program
    AlreadyRunning, // another one runs: end now, show nothing, exit status 0
};

struct TProgramStart {
    TStartDecision Decision = TStartDecision::Run;
    // Keep this alive until the message loop has ended. Empty when the guard
    // could not be made at all; the program then runs unguarded rather than
    // not at all.
    std::optional<InstanceLock> Guard;
};

// Takes the single-instance guard AName: "TQXCfgMain" for the window,
// "TQXMonMain" for the monitor.
TProgramStart ClaimProgramInstance(std::string_view AName = kSingleInstanceName);

enum class TWindowPresence : std::uint8_t {
    Absent,      // no configuration window runs
    Reachable,   // it serves its endpoint on the bus
    Unreachable, // its single-instance guard is held, but the bus does not reach it
};

// Whether the configuration window runs (its guard tells, the bus alone
// cannot: there may be none) and whether ABus (may be null) reaches it. A
// guard that cannot be looked at counts as no window.
TWindowPresence ConfigurationWindowPresence(CompanionClient* ABus);

} // namespace qv
