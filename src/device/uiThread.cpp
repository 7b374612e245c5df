#include "device/uiThread.h"

#include <cstring>
#include <system_error>

namespace qv {

TWorkerThreads::~TWorkerThreads() {
    JoinAll();
}

void TWorkerThreads::JoinFinished() {
    for (auto it = FWorkers.begin(); it != FWorkers.end();) {
        if (it->Done->load()) {
            it->Thread.join();
            it = FWorkers.erase(it);
        } else {
            ++it;
        }
    }
}

bool TWorkerThreads::Start(std::function<void()> Work) {
    std::lock_guard guard(FLock);
    JoinFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    try {
        std::thread thread([Work = std::move(Work), done] {
            Work();
            done->store(true);
        });
        FWorkers.push_back({std::move(thread), std::move(done)});
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void TWorkerThreads::JoinAll() {
    std::list<TWorker> workers;
    {
        std::lock_guard guard(FLock);
        workers.swap(FWorkers);
    }
    for (TWorker& worker : workers)
        worker.Thread.join();
}

TThreadJobSlot::TThreadJobSlot(TWorkerStart StartWorker) : FStartWorker(std::move(StartWorker)) {}

bool TThreadJobSlot::Post(TThreadCallFunction Func, const void* Buffer, std::uint32_t BufferSize) {
    if (BufferSize == 0 || !Buffer)
        return false;
    TJob job{std::move(Func), std::vector<std::uint8_t>(BufferSize)};
    std::memcpy(job.Copy.data(), Buffer, BufferSize);
    {
        std::lock_guard guard(FLock);
        FJob = std::move(job);
    }
    // Should no worker start, the job waits for one that is already on its
    // way, or for the next call, which replaces it.
    return FStartWorker([this] { RunJob(); });
}

void TThreadJobSlot::RunJob() {
    std::optional<TJob> job;
    {
        std::lock_guard guard(FLock);
        job.swap(FJob);
    }
    // Empty when a later call's worker took the job that replaced ours.
    if (job && job->Func)
        job->Func(job->Copy);
}

namespace {

// Members end in reverse order: the workers are joined while the slot they
// read is still there.
struct TProcessWideWorker {
    TThreadJobSlot Slot{
        [this](std::function<void()> Work) { return Workers.Start(std::move(Work)); }};
    TWorkerThreads Workers;
};

} // namespace

bool TuiThread::ThreadCallFunction(TThreadCallFunction Func, const void* Buffer,
                                   std::uint32_t BufferSize) {
    static TProcessWideWorker worker;
    return worker.Slot.Post(std::move(Func), Buffer, BufferSize);
}

} // namespace qv
