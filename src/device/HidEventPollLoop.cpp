/*
 * Waits on the event descriptor for at most one slice or the next timer, then dispatches, until
 * told to stop.
 */
#include "device/HidEventPollLoop.h"

#include "platform/devnotify/ReadableWait.h"

#include <algorithm>

namespace qv {

HidEventLoopEnd RunHidEventPollLoop(TuiHIDEvent& Events, const std::function<bool()>& KeepRunning,
                                    const std::function<TuiHIDEvent::TClock::time_point()>& Now) {
    while (KeepRunning()) {
        const std::chrono::milliseconds wait =
            std::min(Events.NextTimeout(Now()).value_or(kHidEventLoopSlice), kHidEventLoopSlice);
        if (WaitUntilReadable(Events.Fd(), wait) == WaitResult::Failed)
            return HidEventLoopEnd::Failed;
        Events.Dispatch(Now());
    }
    return HidEventLoopEnd::Stopped;
}

} // namespace qv
