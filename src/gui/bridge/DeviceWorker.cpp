/*
 * Runs posted device jobs one at a time on one thread, in posting order, and sends each completion
 * back through a queued call on this object. FJobs, FBusy and FStopping are shared under FLock:
 * FWake wakes the thread, and FIdle tells Drain when all work is done.
 */
#include "gui/bridge/DeviceWorker.h"

#include <QMetaObject>

namespace qv::gui {

DeviceWorker::DeviceWorker(TuiHIDData& AHid, QObject* AParent)
    : QObject(AParent), FHid(AHid), FThread([this] { Run(); }) {}

DeviceWorker::~DeviceWorker() {
    {
        std::lock_guard lock(FLock);
        // FStopping is set under the lock, so the thread cannot miss the wake between testing its
        // condition and starting to wait.
        FStopping = true;
    }
    FWake.notify_all();
    FThread.join();
}

void DeviceWorker::Post(std::function<void(TuiHIDData&)> AWork, std::function<void()> ADone) {
    {
        std::lock_guard lock(FLock);
        FJobs.emplace_back(std::move(AWork), std::move(ADone));
    }
    FWake.notify_one();
}

void DeviceWorker::ToWindow(std::function<void()> AEvent) {
    // Queued to this object: dropped if the window side is gone by then.
    QMetaObject::invokeMethod(this, std::move(AEvent), Qt::QueuedConnection);
}

void DeviceWorker::Drain() {
    std::unique_lock lock(FLock);
    FIdle.wait(lock, [this] { return FJobs.empty() && !FBusy; });
}

void DeviceWorker::Run() {
    for (;;) {
        std::pair<std::function<void(TuiHIDData&)>, std::function<void()>> job;
        {
            std::unique_lock lock(FLock);
            FWake.wait(lock, [this] { return FStopping || !FJobs.empty(); });
            if (FJobs.empty())
                return; // stopping, and everything posted has run
            job = std::move(FJobs.front());
            FJobs.pop_front();
            // FBusy covers the time when a job has left the queue but is still running, so Drain
            // cannot return while it runs.
            FBusy = true;
        }
        if (job.first)
            job.first(FHid);
        if (job.second)
            ToWindow(std::move(job.second));
        {
            std::lock_guard lock(FLock);
            FBusy = false;
        }
        FIdle.notify_all();
    }
}

} // namespace qv::gui
