/*
 * Each reader owns one HID device and a thread that loops on blocking reads, turning every report
 * into OnData and OnParsedData calls with handlers fetched from the owning TuiHIDData. A delivery
 * either runs on the reader thread or is posted to the main thread. When posted, the reader blocks
 * until the job has run or Terminate abandons it, so each reader has at most one delivery
 * outstanding. Terminate sets the stop flag, wakes waits, abandons the pending delivery and
 * cancels the read; Join then waits for the thread, and the destructor does both in that order.
 */
#include "device/uiHidDeviceReadThread.h"

#include <algorithm>

namespace qv {
namespace {

// How long a reader rests after a failed read before it tries again, so that
// a device that keeps failing does not make it spin.
constexpr std::chrono::milliseconds kRetryPause{10};

// Looks only at the first `length` entries; entries past them are ignored.
bool Contains(const std::array<std::uint16_t, kUsageListCapacity>& list, std::size_t length,
              std::uint16_t usage) {
    return std::find(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(length), usage) !=
           list.begin() + static_cast<std::ptrdiff_t>(length);
}

} // namespace

std::uint32_t ButtonDataFromUsages(std::array<std::uint16_t, kUsageListCapacity>& previous,
                                   const std::array<std::uint16_t, kUsageListCapacity>& current,
                                   std::size_t length) {
    // Clamped so that a length above the capacity cannot index past the arrays.
    length = std::min(length, kUsageListCapacity);
    std::uint16_t released = 0;
    std::uint16_t pressed = 0;
    // Example: previous {5,7}, current {7,9}. 5 is released and returned; the press of 9 is not in
    // the result, yet `previous` still becomes {7,9}.
    for (std::size_t i = 0; i < length && released == 0; ++i) {
        if (previous[i] != 0 && !Contains(current, length, previous[i]))
            released = previous[i];
    }
    for (std::size_t i = 0; i < length && pressed == 0; ++i) {
        if (current[i] != 0 && !Contains(previous, length, current[i]))
            pressed = current[i];
    }
    previous = current;
    if (released != 0)
        return released;
    // Example: only 9 pressed gives 9 << 16 = 0x00090000. Nothing changed gives 0.
    return static_cast<std::uint32_t>(pressed) << 16;
}

// One data event handed to the main thread. The reader waits for `Done`, or
// gives up (`Abandoned`) when it is stopped first; the job then does nothing.
struct TuiHidDeviceReadThread::PendingDelivery {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Done = false;
    bool Abandoned = false;
};

TuiHidDeviceReadThread::TuiHidDeviceReadThread(TuiHIDData& owner, std::string deviceId,
                                               std::string devicePath,
                                               std::unique_ptr<HidDevice> device,
                                               const HidCaps& caps)
    : FHIDData(owner), FDeviceID(std::move(deviceId)), FDevicePath(std::move(devicePath)),
      FDevice(std::move(device)), FInputReportLength(caps.InputReportByteLength),
      FReport(FInputReportLength), FThread([this] { Execute(); }) {}

TuiHidDeviceReadThread::~TuiHidDeviceReadThread() {
    // Terminate must come first: it cancels a blocked read, without which Join could wait forever.
    Terminate();
    Join();
}

void TuiHidDeviceReadThread::Terminate() {
    std::shared_ptr<PendingDelivery> pending;
    {
        std::lock_guard lock(FLock);
        FTerminated = true;
        // The pending delivery is taken under FLock but abandoned after FLock is released, so the
        // two locks are never held together.
        pending = FPending;
    }
    FWake.notify_all();
    if (pending) {
        std::lock_guard lock(pending->Lock);
        // Wakes the reader blocked in Deliver. A posted job that runs later sees Abandoned and
        // skips its handlers.
        pending->Abandoned = true;
        pending->Changed.notify_all();
    }
    // Unblocks a read in progress; the loop then sees FTerminated or the aborted code and ends.
    FDevice->CancelRead();
}

void TuiHidDeviceReadThread::Join() {
    if (FThread.joinable())
        FThread.join();
}

bool TuiHidDeviceReadThread::WaitForTerminate(std::chrono::milliseconds timeout) {
    std::unique_lock lock(FLock);
    // FTerminated is set under FLock in Terminate, so the wake-up cannot slip in between the check
    // and the wait.
    return FWake.wait_for(lock, timeout, [this] { return FTerminated.load(); });
}

void TuiHidDeviceReadThread::Execute() {
    // A collection without input reports has nothing to read: wait for the
    // stop.
    if (FInputReportLength == 0) {
        std::unique_lock lock(FLock);
        FWake.wait(lock, [this] { return FTerminated.load(); });
    }
    while (!FTerminated) {
        // Zeroed so that bytes left over from a longer previous report do not reach the parsers.
        std::fill(FReport.begin(), FReport.end(), 0);
        const HidReadResult result = FDevice->ReadInput(FReport);
        // Checking FTerminated after the read keeps a report that arrived during a stop from being
        // delivered.
        if (FTerminated || result.Code == hid_error::kOperationAborted ||
            result.Code == hid_error::kInvalidHandle)
            break;
        if (result.Code == hid_error::kDeviceNotConnected) {
            // Sets the flag itself, so no later delivery is posted. The handler runs on this
            // reader thread.
            FTerminated = true;
            if (auto handler = FHIDData.CurrentHandlers().OnDeviceNotConnected)
                handler(FDeviceID, FDevicePath);
            break;
        }
        if (result.Code != hid_error::kSuccess) {
            // On any other error it pauses 10 ms, but a Terminate during the pause ends the loop
            // at once.
            if (WaitForTerminate(kRetryPause))
                break;
            continue;
        }
        if (result.BytesRead > 0)
            Deliver(std::min(result.BytesRead, FReport.size()));
    }
    FFinished = true;
}

std::uint32_t TuiHidDeviceReadThread::ParsedButtonData() {
    const std::size_t length = std::min(FDevice->MaxUsageListLength(), kUsageListCapacity);
    // The device reports no usage list: the parsed value is 0 and FPreviousUsages is left as it
    // was.
    if (length == 0)
        return 0;
    const std::vector<HidUsage> usages = FDevice->ButtonUsages(FReport);
    std::array<std::uint16_t, kUsageListCapacity> current{};
    // Usages past `length` are dropped; unfilled slots stay 0, which the comparison treats as
    // empty.
    for (std::size_t i = 0; i < std::min(length, usages.size()); ++i)
        current[i] = usages[i].Usage;
    return ButtonDataFromUsages(FPreviousUsages, current, length);
}

void TuiHidDeviceReadThread::Deliver(std::size_t bytesRead) {
    // One snapshot, so the job uses the same handler pair even if the owner's handlers change
    // meanwhile.
    const TuiHIDData::Handlers handlers = FHIDData.CurrentHandlers();
    if (!handlers.OnData && !handlers.OnParsedData)
        return;
    // Byte 0 is the report ID and the data copy starts at byte 1. Example: a 9-byte read gives the
    // ID and 8 data bytes; a 1-byte read gives empty data.
    const std::uint8_t reportId = FReport[0];
    // Parsed only when that handler exists, because parsing also advances FPreviousUsages.
    const std::uint32_t buttons = handlers.OnParsedData ? ParsedButtonData() : 0;
    // The event owns its copy of the report, so that it stays valid on the
    // main thread even if this reader is gone by then.
    auto job = [handlers, reportId, buttons, id = FDeviceID, path = FDevicePath,
                data = std::vector<std::uint8_t>(FReport.begin() + 1,
                                                 FReport.begin() +
                                                     static_cast<std::ptrdiff_t>(bytesRead))] {
        if (handlers.OnData)
            handlers.OnData(id, path, reportId, data);
        if (handlers.OnParsedData)
            handlers.OnParsedData(id, path, reportId, buttons);
    };
    const TPostToMainThread& post = FHIDData.PostToMainThread();
    // Runs the job inline on the reader thread when fast delivery is chosen or there is no way to
    // post.
    if (FHIDData.FastOnData() || !post) {
        job();
        return;
    }

    auto pending = std::make_shared<PendingDelivery>();
    {
        std::lock_guard lock(FLock);
        // Tested under the same lock Terminate uses to set the flag: either Terminate sees
        // FPending and abandons it, or this sees the stop and posts nothing.
        if (FTerminated)
            return;
        FPending = pending;
    }
    post([pending, job = std::move(job)] {
        {
            std::lock_guard lock(pending->Lock);
            // The flag is checked only before the job. An abandon that comes while the job runs
            // does not stop it.
            if (pending->Abandoned)
                return;
        }
        job();
        std::lock_guard lock(pending->Lock);
        pending->Done = true;
        pending->Changed.notify_all();
    });
    {
        std::unique_lock lock(pending->Lock);
        // Blocks until the main thread has run the job or Terminate abandoned it. No new report is
        // read meanwhile, so reports reach the main thread one at a time and in order.
        pending->Changed.wait(lock, [&] { return pending->Done || pending->Abandoned; });
    }
    std::lock_guard lock(FLock);
    // Cleared so that a later Terminate does not touch a delivery that is already done.
    FPending.reset();
}

} // namespace qv
