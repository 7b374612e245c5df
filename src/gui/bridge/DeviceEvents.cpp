/*
 * Pumps the device monitor's events in the window's event loop and passes arrivals and removals on
 * to OnArrival and OnRemoval, each only when it is set.
 */
#include "gui/bridge/DeviceEvents.h"

namespace qv::gui {

// uiHIDEvent1 is declared before FPump, so it already exists when the pump takes its descriptor
// and asks for its first timeout.
DeviceEvents::DeviceEvents(std::unique_ptr<DeviceMonitor> AMonitor)
    : uiHIDEvent1(std::move(AMonitor), TuiHIDEvent::TClock::now()),
      FPump({uiHIDEvent1.Fd(),
             [this](DispatchPump::TClock::time_point now) { return uiHIDEvent1.NextTimeout(now); },
             [this](DispatchPump::TClock::time_point now) { uiHIDEvent1.Dispatch(now); }}) {
    // The handlers are set after the pump is built, but still before any dispatch, because the
    // pump only dispatches from the event loop.
    uiHIDEvent1.OnDeviceArrival = [this](TuiHIDEvent&) {
        if (OnArrival)
            OnArrival();
    };
    uiHIDEvent1.OnDeviceRemove = [this](TuiHIDEvent&) {
        if (OnRemoval)
            OnRemoval();
    };
}

} // namespace qv::gui
