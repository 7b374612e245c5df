// Device arrival and removal in the window's event loop, including the
// arrival raised 1.5 s after start.
#pragma once

#include "device/uiHIDEvent.h"
#include "gui/bridge/DispatchPump.h"

#include <functional>
#include <memory>

namespace qv::gui {

class DeviceEvents final {
public:
    // AMonitor may be null: the arrival after start still comes.
    explicit DeviceEvents(std::unique_ptr<DeviceMonitor> AMonitor);

    std::function<void()> OnArrival;
    std::function<void()> OnRemoval;

private:
    TuiHIDEvent uiHIDEvent1;
    DispatchPump FPump;
};

} // namespace qv::gui
