// Device arrival and removal in the window's event loop: a socket notifier
// on the monitor's descriptor, and a timer for the events that fall due by
// time (the arrival raised 1.5 s after start).
#pragma once

#include "device/uiHIDEvent.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <functional>
#include <memory>

namespace qv::gui {

class DeviceEvents final : public QObject {
    Q_OBJECT
public:
    // AMonitor may be null: the arrival after start still comes.
    explicit DeviceEvents(std::unique_ptr<DeviceMonitor> AMonitor, QObject* AParent = nullptr);

    std::function<void()> OnArrival;
    std::function<void()> OnRemoval;

private:
    void Dispatch();
    void Schedule();

    TuiHIDEvent uiHIDEvent1;
    std::unique_ptr<QSocketNotifier> FNotifier;
    QTimer FTimer;
};

} // namespace qv::gui
