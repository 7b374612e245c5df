// A short-lived worker for work that the window does not wait for: handing
// the desktop its mouse settings during an Apply. The job is one callback
// with its own copy of a buffer, kept in one process-wide slot, so a second
// call before the first worker has run replaces the first job, and the
// replaced job never runs.
//
// The slot is guarded, so posting and taking a job never race, and each job
// runs at most once. Workers are tracked: the process joins any that are
// still running when it ends, so none outlives the state it uses.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace qv {

using TThreadCallFunction = std::function<void(std::span<const std::uint8_t> Buffer)>;

// Threads that each run one piece of work, joined at the latest on
// destruction.
class TWorkerThreads {
public:
    TWorkerThreads() = default;
    ~TWorkerThreads();
    TWorkerThreads(const TWorkerThreads&) = delete;
    TWorkerThreads& operator=(const TWorkerThreads&) = delete;

    // False when the system could start no thread.
    bool Start(std::function<void()> Work);
    void JoinAll();

private:
    struct TWorker {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Done;
    };
    void JoinFinished();

    std::mutex FLock;
    std::list<TWorker> FWorkers;
};

// The job slot, with the way its workers are started left to the owner.
class TThreadJobSlot {
public:
    // Starts something that calls the given work once, on another thread;
    // false when it could not.
    using TWorkerStart = std::function<bool(std::function<void()> Work)>;

    explicit TThreadJobSlot(TWorkerStart StartWorker);

    // Stores Func with a copy of the buffer and starts a worker for it. A
    // size of 0 (or no buffer) stores and starts nothing. False when nothing
    // was started.
    bool Post(TThreadCallFunction Func, const void* Buffer, std::uint32_t BufferSize);

private:
    struct TJob {
        TThreadCallFunction Func;
        std::vector<std::uint8_t> Copy;
    };
    void RunJob();

    TWorkerStart FStartWorker;
    std::mutex FLock;
    std::optional<TJob> FJob;
};

class TuiThread {
public:
    // The process-wide slot served by tracked worker threads.
    static bool ThreadCallFunction(TThreadCallFunction Func, const void* Buffer,
                                   std::uint32_t BufferSize);
};

} // namespace qv
