// The thread that talks to the mouse for the window. Work runs there one
// item at a time, in the order posted, so that the window stays responsive
// while the mouse is written and no two device operations ever interleave.
// Completions come back through the window's event loop.
#pragma once

#include "ui/MainWindowServices.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace qv::gui {

class DeviceWorker final : public QObject, public TDeviceQueue {
    Q_OBJECT
public:
    // AHid is used only on the worker's thread from now on; it must outlive
    // the worker.
    explicit DeviceWorker(TuiHIDData& AHid, QObject* AParent = nullptr);
    // Finishes the work already posted, then stops. Completions still queued
    // for the window are dropped with this object.
    ~DeviceWorker() override;

    void Post(std::function<void(TuiHIDData&)> AWork, std::function<void()> ADone) override;
    void ToWindow(std::function<void()> AEvent) override;

    // Waits until every posted item has run (for tests and for leaving).
    void Drain();

private:
    void Run();

    TuiHIDData& FHid;
    std::mutex FLock;
    std::condition_variable FWake;
    std::condition_variable FIdle;
    std::deque<std::pair<std::function<void(TuiHIDData&)>, std::function<void()>>> FJobs;
    bool FBusy = false;
    bool FStopping = false;
    std::thread FThread;
};

} // namespace qv::gui
