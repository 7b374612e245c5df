/*
 * Two reader threads take turns sending reads to the driver's control device, sharing one mutex
 * and one condition variable. A thread takes its turn and calls Exchange. Under the lock it then
 * draws a ticket and hands the turn on, and it delivers its data outside the lock. Each thread
 * delivers only after every earlier ticket, so data keeps read order.
 */
#include "device/DriverReaders.h"

#include <algorithm>
#include <vector>

namespace qv {

TDriverReaders::~TDriverReaders() {
    // Both threads capture this, so they must be joined before the members go; destroying a
    // joinable std::thread would also end the program.
    EndThreads();
}

void TDriverReaders::Start(std::shared_ptr<FilterControlDevice> Device,
                           const TDriverReadSetup& Setup, TDeliver Deliver) {
    // Joins any earlier threads first, so the fields below are never reset under running readers.
    EndThreads();
    {
        std::lock_guard guard(FLock);
        FDevice = std::move(Device);
        FSetup = Setup;
        FDeliver = std::move(Deliver);
        FStop = false;
        // Thread 0 sends the first read.
        FTurn[0] = true;
        FTurn[1] = false;
        FNextTicket = 0;
        FDelivered = 0;
    }
    for (int self = 0; self < 2; ++self)
        if (!FThreads[self].joinable())
            FThreads[self] = std::thread([this, self] { Run(self); });
}

void TDriverReaders::SetStop() {
    std::shared_ptr<FilterControlDevice> device;
    {
        std::lock_guard guard(FLock);
        FStop = true;
        // The device is copied so that Cancel runs without holding FLock; it lets a thread blocked
        // in Exchange return.
        device = FDevice;
    }
    FChanged.notify_all();
    if (device)
        device->Cancel();
}

void TDriverReaders::EndThreads() {
    SetStop();
    for (std::thread& thread : FThreads)
        if (thread.joinable())
            thread.join();
    std::lock_guard guard(FLock);
    // Released only after the joins, since each Run works on its own copies.
    FDevice.reset();
    FDeliver = nullptr;
}

bool TDriverReaders::TakeTurn(int Self) {
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [&] { return FStop || FTurn[Self]; });
    if (FStop)
        return false;
    // Clearing its own turn means this thread reads again only after the other hands the turn
    // back.
    FTurn[Self] = false;
    return true;
}

void TDriverReaders::AwaitDeliveryTurn(std::uint64_t Ticket) {
    // Not cut short by the stop event: every ticket is delivered, so the
    // earlier one always comes.
    std::unique_lock lock(FLock);
    // Ticket n waits until n deliveries are done: with tickets 0 and 1, ticket 1 waits until
    // FDelivered reaches 1.
    FChanged.wait(lock, [&] { return FDelivered == Ticket; });
}

void TDriverReaders::Run(int Self) {
    std::shared_ptr<FilterControlDevice> device;
    TDriverReadSetup setup;
    TDeliver deliver;
    {
        std::lock_guard guard(FLock);
        // Copied under the lock, so a later Start or EndThreads can change the fields without
        // racing this thread.
        device = FDevice;
        setup = FSetup;
        deliver = FDeliver;
    }
    if (!device)
        return;
    std::vector<std::uint8_t> input(kDriverReadBufferSize);
    std::vector<std::uint8_t> output(kDriverReadBufferSize);
    // Report lengths above the buffer size are clipped, so the spans never run past the vectors'
    // ends.
    const std::size_t inLength = std::min(setup.InputReportLength, kDriverReadBufferSize);
    const std::size_t outLength = std::min(setup.OutputReportLength, kDriverReadBufferSize);
    while (TakeTurn(Self)) {
        std::fill(input.begin(), input.end(), std::uint8_t{0});
        const TControlResult result =
            device->Exchange(setup.ReadIOCode, std::span(input.data(), inLength),
                             std::span(output.data(), outLength));
        std::uint64_t ticket = 0;
        {
            std::lock_guard guard(FLock);
            // Any failure ends the thread: one that came back at once would
            // otherwise pass the turn back and forth without end. A read that
            // was answered before a stop is still handed on.
            if (result.Code != filter_error::kSuccess)
                return;
            // Drawing the ticket and passing the turn under one lock keeps ticket order equal to
            // read order, since only one read is out at a time.
            ticket = FNextTicket++;
            FTurn[1 - Self] = true;
        }
        FChanged.notify_all();
        const std::size_t received = std::min<std::size_t>(result.BytesReturned, outLength);
        AwaitDeliveryTurn(ticket);
        // Delivery runs outside the lock, so the other thread's read proceeds meanwhile.
        if (received > 0 && deliver)
            deliver(std::span<const std::uint8_t>(output.data(), received));
        {
            std::lock_guard guard(FLock);
            // Counted even when nothing was delivered, so later tickets never stall.
            ++FDelivered;
        }
        FChanged.notify_all();
    }
}

} // namespace qv
