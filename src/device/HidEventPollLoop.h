// Drives a TuiHIDEvent without a windowing toolkit, for the command line:
// wait until its descriptor is readable or its timer is due, dispatch, and
// repeat until told to stop.
#pragma once

#include "device/uiHIDEvent.h"

#include <chrono>
#include <functional>

namespace qv {

enum class HidEventLoopEnd { Stopped, Failed };

// The loop looks at KeepRunning at least this often, so that a flag set by a
// signal handler ends it soon even when the signal came just before a wait.
inline constexpr std::chrono::milliseconds kHidEventLoopSlice{250};

// Runs until KeepRunning() returns false (Stopped) or waiting on the
// descriptor fails (Failed). Now() gives the time handed to Dispatch.
HidEventLoopEnd RunHidEventPollLoop(
    TuiHIDEvent& Events, const std::function<bool()>& KeepRunning,
    const std::function<TuiHIDEvent::TClock::time_point()>& Now = TuiHIDEvent::TClock::now);

} // namespace qv
