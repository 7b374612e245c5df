#include "gui/bridge/DeviceEvents.h"

namespace qv::gui {

DeviceEvents::DeviceEvents(std::unique_ptr<DeviceMonitor> AMonitor, QObject* AParent)
    : QObject(AParent), uiHIDEvent1(std::move(AMonitor), TuiHIDEvent::TClock::now()) {
    uiHIDEvent1.OnDeviceArrival = [this](TuiHIDEvent&) {
        if (OnArrival)
            OnArrival();
    };
    uiHIDEvent1.OnDeviceRemove = [this](TuiHIDEvent&) {
        if (OnRemoval)
            OnRemoval();
    };
    if (uiHIDEvent1.Fd() >= 0) {
        FNotifier = std::make_unique<QSocketNotifier>(uiHIDEvent1.Fd(), QSocketNotifier::Read);
        connect(FNotifier.get(), &QSocketNotifier::activated, this, [this] { Dispatch(); });
    }
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, [this] { Dispatch(); });
    Schedule();
}

void DeviceEvents::Dispatch() {
    uiHIDEvent1.Dispatch(TuiHIDEvent::TClock::now());
    Schedule();
}

void DeviceEvents::Schedule() {
    const auto wait = uiHIDEvent1.NextTimeout(TuiHIDEvent::TClock::now());
    if (wait)
        FTimer.start(static_cast<int>(wait->count()));
    else
        FTimer.stop();
}

} // namespace qv::gui
