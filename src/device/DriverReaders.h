// The filter-driver component's two reader threads. They take turns: a
// thread waits for its turn event, sends one read to the driver's control
// device, and once the driver has answered hands the turn to the other thread
// before it delivers the data, so that the next read is already waiting in
// the driver while this one's data is handed on. At most one read is ever
// outstanding, and data is delivered in the order it was read, one delivery
// at a time.
//
// The stop event ends both threads: a thread waiting for its turn ends, and a
// pending read is cancelled. Data the driver has already answered is still
// handed on, so stopping waits for a delivery in progress. A read that fails, is aborted (995) or finds the
// device gone (1167) ends its thread; the other then waits for a turn that
// does not come until the readers are started again.
#pragma once

#include "platform/filterdriver/FilterDriverSystem.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

namespace qv {

// Each read's input and output buffer holds this many bytes; longer report
// lengths are cut to it.
inline constexpr std::uint32_t kDriverReadBufferSize = 10241;

struct TDriverReadSetup {
    std::uint32_t ReadIOCode = 0;
    std::uint32_t InputReportLength = 0;
    std::uint32_t OutputReportLength = 0;
};

class TDriverReaders {
public:
    using TDeliver = std::function<void(std::span<const std::uint8_t> Data)>;

    TDriverReaders() = default;
    // Sets the stop event and waits for both threads.
    ~TDriverReaders();
    TDriverReaders(const TDriverReaders&) = delete;
    TDriverReaders& operator=(const TDriverReaders&) = delete;

    // Ends the threads of an earlier start, resets both turn events and the
    // stop event, gives thread 1 the turn and starts both threads on `Device`.
    void Start(std::shared_ptr<FilterControlDevice> Device, const TDriverReadSetup& Setup,
               TDeliver Deliver);
    // Sets the stop event: waiting threads end, a pending read is cancelled.
    void SetStop();
    // Sets the stop event and waits for both threads to end.
    void EndThreads();

private:
    void Run(int Self);
    // Waits until it is thread `Self`'s turn (true) or the stop event is set
    // (false); takes the turn.
    bool TakeTurn(int Self);
    // Waits for the deliveries of earlier reads.
    void AwaitDeliveryTurn(std::uint64_t Ticket);

    std::mutex FLock;
    std::condition_variable FChanged;
    bool FStop = false;
    bool FTurn[2] = {false, false};
    // Reads are numbered as they complete; delivery follows the numbers.
    std::uint64_t FNextTicket = 0;
    std::uint64_t FDelivered = 0;
    std::shared_ptr<FilterControlDevice> FDevice;
    TDriverReadSetup FSetup;
    TDeliver FDeliver;
    std::thread FThreads[2];
};

} // namespace qv
