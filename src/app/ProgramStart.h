// The start of the configuration program, before any window: one instance
// at a time. A second start ends at once, silently, with status 0; the first
// is not brought forward.
#pragma once

#include "platform/instance/InstanceLock.h"

#include <optional>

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

// Takes the single-instance guard "TQXCfgMain".
TProgramStart ClaimProgramInstance();

} // namespace qv
