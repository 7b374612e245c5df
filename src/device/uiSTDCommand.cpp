/*
 * Wraps the filter driver's control device and ties device events to monitoring. Arrivals and
 * removals from the owned TuiHIDEvent restart a one-shot start timer. When a Dispatch finds the
 * timer due, StartMonitorDevice reopens the control device and restarts the reader threads, whose
 * data reaches the OnDataReceived handler through Deliver. All timing comes from the Now values
 * passed to NextTimeout and Dispatch; FDispatchNow keeps the latest one so the event handlers,
 * which receive no time, can schedule from it. The hardware ID checks sort the configured lists
 * and compare entries with SameHardwareId.
 */
#include "device/uiSTDCommand.h"

#include "device/FilterDriverInstall.h"
#include "device/uiHIDData.h"

#include <algorithm>

namespace qv {
namespace {

// Folds only ASCII A–Z; other bytes compare by value. Example: "Abc" < "abd" because the first
// difference is c < d.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    auto lower = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
    };
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [&](char x, char y) { return lower(static_cast<unsigned char>(x)) <
                                     lower(static_cast<unsigned char>(y)); });
}

} // namespace

TuiSTDCommand::TuiSTDCommand(TSTDCommandParts Parts)
    : FSystem(Parts.System), FProgramFolder(std::move(Parts.ProgramFolder)),
      FHidDeviceList(std::move(Parts.Settings.HidDeviceList)),
      FUsbDeviceList(std::move(Parts.Settings.UsbDeviceList)),
      FDispatchNow(Parts.CreatedAt), FDriverInfo(std::move(Parts.Settings.DriverInfo)),
      FHIDEvent(std::move(Parts.Monitor), Parts.CreatedAt) {
    // Derived once from the configured device name; every open below uses this path.
    FDevicePath = FSystem.ControlDevicePath(FDriverInfo.DeviceName);
    // These handlers run only inside FHIDEvent.Dispatch, that is, within Dispatch after
    // FDispatchNow has been updated.
    FHIDEvent.OnDeviceArrival = [this](TuiHIDEvent&) {
        if (OnDeviceArrialEvent)
            OnDeviceArrialEvent(*this);
        // Each arrival pushes the due time to 1.5 s after this Dispatch, so arrivals in quick
        // succession start monitoring once, 1.5 s after the last.
        RestartStartTimer();
    };
    FHIDEvent.OnDeviceRemove = [this](TuiHIDEvent&) {
        if (OnDeviceRemovalEvent)
            OnDeviceRemovalEvent(*this);
        // The readers end; monitoring stays flagged until the timer restarts it.
        FReaders.SetStop();
        // Only the component's own reference to the read handle is dropped; readers may still hold
        // theirs until they end.
        FHidOverlappedRead.reset();
        RestartStartTimer();
    };
}

TuiSTDCommand::~TuiSTDCommand() {
    // Ends the readers even while FActive is false, so threads told to stop by a removal are still
    // waited for.
    FReaders.EndThreads();
}

void TuiSTDCommand::SetOnDataReceived(TDataReceivedEvent Handler) {
    std::lock_guard guard(FDataReceivedLock);
    FDataReceivedEvent = std::move(Handler);
}

void TuiSTDCommand::Deliver(std::span<const std::uint8_t> Data) {
    TDataReceivedEvent handler;
    {
        std::lock_guard guard(FDataReceivedLock);
        // Copied under the lock and called outside it, so a handler may call SetOnDataReceived
        // without deadlock, and a replacement does not affect a call already under way.
        handler = FDataReceivedEvent;
    }
    if (handler)
        handler(Data);
}

bool TuiSTDCommand::InList(std::vector<std::string>& List,
                           const std::vector<std::string>& strHardwareIDs) {
    // Sorting only reorders the list; any_of scans every entry, so the order does not change the
    // result.
    std::stable_sort(List.begin(), List.end(), LessIgnoringCase);
    for (const std::string& id : strHardwareIDs)
        if (std::any_of(List.begin(), List.end(),
                        [&](const std::string& entry) { return SameHardwareId(entry, id); }))
            return true;
    return false;
}

bool TuiSTDCommand::HardwareIdsInConfigHidList(const std::vector<std::string>& strHardwareIDs) {
    return InList(FHidDeviceList, strHardwareIDs);
}

bool TuiSTDCommand::HardwareIdsInConfigUsbList(const std::vector<std::string>& strHardwareIDs) {
    return InList(FUsbDeviceList, strHardwareIDs);
}

bool TuiSTDCommand::IsHIDDeviceExist() {
    const std::unique_ptr<HidSetupDeviceSet> devices = FSystem.PresentHidSetupDevices();
    // No device set is treated the same as no match.
    if (!devices)
        return false;
    for (std::size_t index = 0; index < devices->Count(); ++index)
        if (HardwareIdsInConfigHidList(devices->HardwareIds(index)))
            return true;
    return false;
}

bool TuiSTDCommand::ISHIDDeviceExist(const std::string& VidPid) {
    std::stable_sort(FHidDeviceList.begin(), FHidDeviceList.end(), LessIgnoringCase);
    const std::unique_ptr<HidSetupDeviceSet> devices = FSystem.PresentHidSetupDevices();
    if (!devices)
        return false;
    for (std::size_t index = 0; index < devices->Count(); ++index) {
        const std::vector<std::string> ids = devices->HardwareIds(index);
        if (std::any_of(ids.begin(), ids.end(),
                        [&](const std::string& id) { return SameHardwareId(id, VidPid); }))
            return true;
    }
    return false;
}

bool TuiSTDCommand::HidInstallDriver(bool Install) {
    return InstallFilterDriver(FSystem, FDriverInfo, FProgramFolder, Install,
                               [this](const std::vector<std::string>& ids) {
                                   return HardwareIdsInConfigUsbList(ids);
                               });
}

std::uint32_t TuiSTDCommand::DeviceRW(std::span<std::uint8_t> Buffer,
                                      std::uint32_t IoControlCode) {
    std::uint32_t error = filter_error::kSuccess;
    const std::unique_ptr<FilterControlDevice> device =
        FSystem.OpenControlDevice(FDevicePath, TControlOpenMode::Synchronous, error);
    if (!device)
        return kControlDeviceNotReady;
    // The same buffer is passed as input and output, so the answer overwrites the bytes that were
    // sent.
    return device->Exchange(IoControlCode, Buffer, Buffer).Code;
}

std::uint32_t TuiSTDCommand::SendToDevice(std::vector<std::uint8_t> Data,
                                          std::uint32_t IoControlCode) {
    // `Data` is taken by value, so the exchange writes into this copy and FDeviceInitData keeps
    // what was stored.
    return DeviceRW(Data, IoControlCode);
}

void TuiSTDCommand::SetDeviceInitData(std::span<const std::uint8_t> DeviceInitData,
                                      std::uint32_t DeviceInitIoControlCode,
                                      std::uint32_t ReadIoControlCode,
                                      std::uint32_t AInputReportLength,
                                      std::uint32_t AOutputReportLength) {
    // Empty data also leaves the stored codes and lengths unchanged, even though new ones were
    // passed.
    if (DeviceInitData.empty())
        return;
    FDeviceInitData.assign(DeviceInitData.begin(), DeviceInitData.end());
    FDeviceDataInitIOCode = DeviceInitIoControlCode;
    FReadIOCode = ReadIoControlCode;
    FInputReportLength = AInputReportLength;
    FOutputReportLength = AOutputReportLength;
}

std::uint32_t TuiSTDCommand::SetMonitorData(std::span<const std::uint8_t> DeviceInitData,
                                            std::uint32_t DeviceInitIoControlCode,
                                            std::uint32_t ReadIoControlCode,
                                            std::uint32_t AInputReportLength,
                                            std::uint32_t AOutputReportLength) {
    SetDeviceInitData(DeviceInitData, DeviceInitIoControlCode, ReadIoControlCode,
                      AInputReportLength, AOutputReportLength);
    // Sends even when the data is empty and nothing was stored, using the code passed in rather
    // than the stored one.
    return SendToDevice({DeviceInitData.begin(), DeviceInitData.end()}, DeviceInitIoControlCode);
}

std::optional<std::uint32_t> TuiSTDCommand::SetMonitorData() {
    if (FDeviceInitData.empty())
        return std::nullopt;
    return SendToDevice(FDeviceInitData, FDeviceDataInitIOCode);
}

void TuiSTDCommand::EndMonitoring() {
    // Readers stopped by a removal leave FActive set, so this path still ends and waits for them.
    if (!FActive)
        return;
    FHidOverlappedRead.reset();
    FReaders.EndThreads();
    FActive = false;
}

void TuiSTDCommand::StartMonitorDevice() {
    if (FDeviceInitData.empty())
        return;
    // Running readers are ended before a new handle is opened, so two sets never run at once.
    EndMonitoring();
    std::uint32_t error = filter_error::kSuccess;
    std::unique_ptr<FilterControlDevice> device =
        FSystem.OpenControlDevice(FDevicePath, TControlOpenMode::Overlapped, error);
    // An open failure leaves FActive false and nothing running; the next arrival or removal
    // schedules another try.
    if (!device)
        return;
    FHidOverlappedRead = std::move(device);
    FActive = true;
    // The send's result is ignored; the readers start whatever the driver answered.
    SendToDevice(FDeviceInitData, FDeviceDataInitIOCode);
    FReaders.Start(FHidOverlappedRead,
                   TDriverReadSetup{FReadIOCode, FInputReportLength, FOutputReportLength},
                   [this](std::span<const std::uint8_t> data) { Deliver(data); });
}

void TuiSTDCommand::StopMonitorDevice() {
    if (FDeviceInitData.empty())
        return;
    EndMonitoring();
}

bool TuiSTDCommand::IsDeviceExist() {
    std::uint32_t error = filter_error::kSuccess;
    return FSystem.OpenControlDevice(FDevicePath, TControlOpenMode::Synchronous, error) !=
           nullptr;
}

void TuiSTDCommand::RestartStartTimer() {
    // Based on FDispatchNow, not a clock read. Example: an arrival handled in Dispatch(T) makes
    // the start due at T + 1500 ms.
    FTimerToStartMonitor = FDispatchNow + kStartMonitorDelay;
}

int TuiSTDCommand::Fd() const {
    return FHIDEvent.Fd();
}

std::optional<std::chrono::milliseconds> TuiSTDCommand::NextTimeout(TClock::time_point Now) const {
    // The wait becomes the earlier of the two timers. Example: no event pending and 300.4 ms left
    // on the start timer gives 301 ms.
    std::optional<std::chrono::milliseconds> wait = FHIDEvent.NextTimeout(Now);
    if (FTimerToStartMonitor) {
        // Rounded up, so that a loop woken at the timeout finds the timer due.
        const auto left = std::max(
            std::chrono::ceil<std::chrono::milliseconds>(*FTimerToStartMonitor - Now),
            std::chrono::milliseconds(0));
        wait = wait ? std::min(*wait, left) : left;
    }
    return wait;
}

void TuiSTDCommand::Dispatch(TClock::time_point Now) {
    // Must come before FHIDEvent.Dispatch so that RestartStartTimer in the handlers schedules from
    // this call's time.
    FDispatchNow = Now;
    FHIDEvent.Dispatch(Now);
    // Checked after the events, so a timer restarted by them in this call lies in the future and
    // does not fire now. Start-up trace: creation at T, start-up arrival at T + 1.5 s,
    // StartMonitorDevice at T + 3 s.
    if (FTimerToStartMonitor && Now >= *FTimerToStartMonitor) {
        FTimerToStartMonitor.reset();
        StartMonitorDevice();
    }
}

} // namespace qv
