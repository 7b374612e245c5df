/*
 * Turns device-monitor input and two start-up notices into callbacks for an external loop.
 * NextTimeout tells the loop how long it may sleep, and Dispatch raises whatever is due. Apart
 * from the monitor, the only state is the pending-devnodes flag and the one-shot start timer, and
 * each of them fires once.
 */
#include "device/uiHIDEvent.h"

#include <algorithm>

namespace qv {

TuiHIDEvent::TuiHIDEvent(std::unique_ptr<DeviceMonitor> Monitor, TClock::time_point CreatedAt)
    : FMonitor(std::move(Monitor)), FTimerToStartMonitor(CreatedAt + kStartMonitorDelay) {}

int TuiHIDEvent::Fd() const {
    return FMonitor ? FMonitor->Fd() : -1;
}

std::optional<std::chrono::milliseconds> TuiHIDEvent::NextTimeout(TClock::time_point Now) const {
    if (FDevNodesChangedPending)
        return std::chrono::milliseconds(0);
    if (!FTimerToStartMonitor)
        return std::nullopt;
    // Rounded up, so that a loop woken at the timeout finds the timer due.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*FTimerToStartMonitor - Now);
    // Once the due time has passed the difference is negative, so it is clamped to 0 and the loop
    // does not sleep.
    return std::max(left, std::chrono::milliseconds(0));
}

void TuiHIDEvent::Raise(const TNotifyEvent& Event, TuiHIDEvent& Sender) {
    if (Event)
        Event(Sender);
}

void TuiHIDEvent::Dispatch(TClock::time_point Now) {
    // The devnodes-changed notice is queued at creation and so comes first.
    if (FDevNodesChangedPending) {
        FDevNodesChangedPending = false;
        Raise(OnDeviceChange, *this);
    }
    if (FMonitor) {
        for (const TDeviceChange& change : FMonitor->ReadPendingChanges())
            Raise(change.Kind == DeviceChangeKind::Arrival ? OnDeviceArrival : OnDeviceRemove,
                  *this);
    }
    // Checked after the monitor's changes, so a real arrival read in the same call is raised
    // before the start-up arrival.
    if (FTimerToStartMonitor && Now >= *FTimerToStartMonitor) {
        FTimerToStartMonitor.reset();
        Raise(OnDeviceArrival, *this);
    }
}

} // namespace qv
