// Device-change notifications as events. The component raises OnDeviceChange
// once soon after it is created, OnDeviceArrival and OnDeviceRemove for any
// HID interface that comes or goes (which device it is plays no part), and
// OnDeviceArrival once more 1.5 s after creation, whether or not a device
// came, so that Apply becomes usable shortly after start.
//
// It belongs to no event loop: a loop waits until Fd() is readable or
// NextTimeout() has passed, then calls Dispatch(). Events are raised only
// from Dispatch, on the loop's thread. Times come from the caller, so tests
// can move the clock.
#pragma once

#include "platform/devnotify/DeviceMonitor.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace qv {

class TuiHIDEvent {
public:
    using TClock = std::chrono::steady_clock;
    using TNotifyEvent = std::function<void(TuiHIDEvent& Sender)>;

    static constexpr std::chrono::milliseconds kStartMonitorDelay{1500};

    // `Monitor` may be null: the start-up events still come.
    TuiHIDEvent(std::unique_ptr<DeviceMonitor> Monitor, TClock::time_point CreatedAt);
    TuiHIDEvent(const TuiHIDEvent&) = delete;
    TuiHIDEvent& operator=(const TuiHIDEvent&) = delete;

    TNotifyEvent OnDeviceArrival;
    TNotifyEvent OnDeviceRemove;
    TNotifyEvent OnDeviceChange;

    // The descriptor to wait on, or -1 when there is no device monitor.
    int Fd() const;
    // How long the loop may wait before calling Dispatch even when Fd() stays
    // quiet: zero while an event is due, none when only Fd() can bring one.
    std::optional<std::chrono::milliseconds> NextTimeout(TClock::time_point Now) const;
    // Raises every event that is due at `Now`. Handlers must not destroy the
    // component.
    void Dispatch(TClock::time_point Now);

private:
    static void Raise(const TNotifyEvent& Event, TuiHIDEvent& Sender);

    std::unique_ptr<DeviceMonitor> FMonitor;
    bool FDevNodesChangedPending = true;
    // The one-shot start timer; empty once it has fired.
    std::optional<TClock::time_point> FTimerToStartMonitor;
};

} // namespace qv
