// A background reader of one interface's input reports. It blocks in the
// device's read until a report comes or it is stopped (the stop cancels the
// read), so it never polls. The owning TuiHIDData stops and joins it.
#pragma once

#include "device/uiHIDData.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qv {

// Capacity of the usage lists of the parsed-data path; longer lists are cut.
inline constexpr std::size_t kUsageListCapacity = 100;

// The button data of one report from the previous and current usage lists:
// the first released usage, or else the first pressed usage shifted into the
// high half, or 0. Updates `previous` to `current`.
std::uint32_t ButtonDataFromUsages(std::array<std::uint16_t, kUsageListCapacity>& previous,
                                   const std::array<std::uint16_t, kUsageListCapacity>& current,
                                   std::size_t length);

class TuiHidDeviceReadThread {
public:
    // Starts reading at once on `device`, which the reader owns from now on.
    TuiHidDeviceReadThread(TuiHIDData& owner, std::string deviceId, std::string devicePath,
                           std::unique_ptr<HidDevice> device, const HidCaps& caps);
    ~TuiHidDeviceReadThread();
    TuiHidDeviceReadThread(const TuiHidDeviceReadThread&) = delete;
    TuiHidDeviceReadThread& operator=(const TuiHidDeviceReadThread&) = delete;

    // Asks the reader to end; a pending read or delivery is given up.
    void Terminate();
    // Waits for the thread to end.
    void Join();
    bool Finished() const { return FFinished; }

private:
    struct PendingDelivery;

    void Execute();
    void Deliver(std::size_t bytesRead);
    std::uint32_t ParsedButtonData();
    // Waits up to `timeout` or until terminated; true when terminated.
    bool WaitForTerminate(std::chrono::milliseconds timeout);

    TuiHIDData& FHIDData;
    const std::string FDeviceID;
    const std::string FDevicePath;
    std::unique_ptr<HidDevice> FDevice;
    const std::uint32_t FInputReportLength;
    std::vector<std::uint8_t> FReport;
    std::array<std::uint16_t, kUsageListCapacity> FPreviousUsages{};

    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{false};
    std::mutex FLock;
    std::condition_variable FWake;
    std::shared_ptr<PendingDelivery> FPending;
    std::thread FThread; // last, so that it starts after everything above
};

} // namespace qv
