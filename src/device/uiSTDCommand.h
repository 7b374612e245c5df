// The filter-driver component: device access through an optional kernel
// filter driver. It holds the configured hardware ID lists, tells whether a
// configured device is present, installs or removes the filter driver on the
// configured devices, exchanges buffers with the driver's control device, and
// monitors what the driver delivers with two reader threads that take turns
// (device/DriverReaders.h).
//
// Like TuiHIDEvent it belongs to no event loop: a loop waits until Fd() is
// readable or NextTimeout() has passed, then calls Dispatch(). Device
// arrivals and removals, and the start timer they set, are handled only in
// Dispatch, on the loop's thread; times come from the caller, so tests can
// move the clock. Every device arrival or removal schedules
// StartMonitorDevice 1.5 s later, which does nothing until initialisation
// data has been given.
#pragma once

#include "device/DriverReaders.h"
#include "device/FilterDriverSettings.h"
#include "device/uiHIDEvent.h"
#include "platform/filterdriver/FilterDriverSystem.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qv {

// What the component is made of. The system layer must outlive it; the
// monitor is owned by it from then on.
struct TSTDCommandParts {
    FilterDriverSystem& System;
    TFilterDriverSettings Settings;
    // Holds the driver package folders (DRIVERX86, DRIVERX64, XP64).
    std::filesystem::path ProgramFolder;
    // May be null: the start-up arrival of TuiHIDEvent still comes.
    std::unique_ptr<DeviceMonitor> Monitor;
    TuiHIDEvent::TClock::time_point CreatedAt;
};

class TuiSTDCommand {
public:
    using TClock = TuiHIDEvent::TClock;
    using TNotifyEvent = std::function<void(TuiSTDCommand& Sender)>;
    using TDataReceivedEvent = std::function<void(std::span<const std::uint8_t> Buffer)>;

    static constexpr std::chrono::milliseconds kStartMonitorDelay{1500};
    // DeviceRW's result when the control device cannot be opened.
    static constexpr std::uint32_t kControlDeviceNotReady = filter_error::kNotReady;

    explicit TuiSTDCommand(TSTDCommandParts Parts);
    // Stops monitoring and waits for both reader threads.
    ~TuiSTDCommand();
    TuiSTDCommand(const TuiSTDCommand&) = delete;
    TuiSTDCommand& operator=(const TuiSTDCommand&) = delete;

    // Raised from Dispatch, on the loop's thread.
    TNotifyEvent OnDeviceArrialEvent;
    TNotifyEvent OnDeviceRemovalEvent;
    // Raised on a reader thread, one delivery at a time, in read order. May be
    // changed while monitoring runs; must not stop monitoring or destroy the
    // component (both wait for the reader threads).
    void SetOnDataReceived(TDataReceivedEvent Handler);

    std::uint32_t ReadIOCode() const { return FReadIOCode; }
    void SetReadIOCode(std::uint32_t Value) { FReadIOCode = Value; }
    // Kept for the driver's callers; the component sends nothing with it.
    std::uint32_t WriteIOCode() const { return FWriteIOCode; }
    void SetWriteIOCode(std::uint32_t Value) { FWriteIOCode = Value; }
    std::uint32_t DeviceDataInitIOCode() const { return FDeviceDataInitIOCode; }
    void SetDeviceDataInitIOCode(std::uint32_t Value) { FDeviceDataInitIOCode = Value; }

    // The configured lists ("devicelist", "usbdevicelist"). The list tests
    // below leave them sorted without regard to case.
    const std::vector<std::string>& GetHIDDeviceList() const { return FHidDeviceList; }
    const std::vector<std::string>& GetUSBDeviceList() const { return FUsbDeviceList; }
    const TDriverInfo& DriverInfo() const { return FDriverInfo; }
    const std::string& DevicePath() const { return FDevicePath; }

    // True when one of `strHardwareIDs` is in the list, compared as whole
    // strings without regard to case.
    bool HardwareIdsInConfigHidList(const std::vector<std::string>& strHardwareIDs);
    bool HardwareIdsInConfigUsbList(const std::vector<std::string>& strHardwareIDs);

    // A present device of the HID setup class carries a hardware ID of
    // "devicelist".
    bool IsHIDDeviceExist();
    // A present device carries exactly `VidPid` among its hardware IDs,
    // without regard to case. Sorts "devicelist" too.
    bool ISHIDDeviceExist(const std::string& VidPid);

    // Installs (true) or removes (false) the filter driver on the present
    // devices of "usbdevicelist"; see device/FilterDriverInstall.h for the
    // result.
    bool HidInstallDriver(bool Install);

    // One synchronous exchange with the control device, `Buffer` sent and
    // filled with the answer: the system's error code, 0 on success,
    // kControlDeviceNotReady (21) when the device cannot be opened.
    std::uint32_t DeviceRW(std::span<std::uint8_t> Buffer, std::uint32_t IoControlCode);

    // Keeps a copy of the initialisation data, its control code, the read
    // code and the read lengths. Empty data changes nothing.
    void SetDeviceInitData(std::span<const std::uint8_t> DeviceInitData,
                           std::uint32_t DeviceInitIoControlCode, std::uint32_t ReadIoControlCode,
                           std::uint32_t AInputReportLength, std::uint32_t AOutputReportLength);
    // SetDeviceInitData, then sends the given data with DeviceRW; DeviceRW's
    // result.
    std::uint32_t SetMonitorData(std::span<const std::uint8_t> DeviceInitData,
                                 std::uint32_t DeviceInitIoControlCode,
                                 std::uint32_t ReadIoControlCode, std::uint32_t AInputReportLength,
                                 std::uint32_t AOutputReportLength);
    // Sends the stored data again; nullopt, and nothing sent, while none is
    // stored. The driver's answer does not change the stored data.
    std::optional<std::uint32_t> SetMonitorData();

    // Both do nothing while no initialisation data is stored. Start (re)opens
    // the control device for reading, sends the initialisation data and
    // starts the readers; it stops where the device cannot be opened.
    void StartMonitorDevice();
    void StopMonitorDevice();
    // Monitoring was started and not stopped since. Readers that ended on an
    // error leave it set.
    bool Active() const { return FActive; }

    // The control device can be opened.
    bool IsDeviceExist();

    // The event loop's side; see the top of this file.
    int Fd() const;
    std::optional<std::chrono::milliseconds> NextTimeout(TClock::time_point Now) const;
    void Dispatch(TClock::time_point Now);

private:
    static bool InList(std::vector<std::string>& List,
                       const std::vector<std::string>& strHardwareIDs);
    void RestartStartTimer();
    void EndMonitoring();
    void Deliver(std::span<const std::uint8_t> Data);
    std::uint32_t SendToDevice(std::vector<std::uint8_t> Data, std::uint32_t IoControlCode);

    FilterDriverSystem& FSystem;
    std::filesystem::path FProgramFolder;
    // The read handle, shared with the reader threads while they run.
    std::shared_ptr<FilterControlDevice> FHidOverlappedRead;
    std::string FDevicePath;
    std::uint32_t FInputReportLength = 0;
    std::uint32_t FOutputReportLength = 0;
    bool FActive = false;
    std::vector<std::string> FHidDeviceList;
    std::vector<std::string> FUsbDeviceList;
    std::uint32_t FReadIOCode = 0;
    std::uint32_t FWriteIOCode = 0;
    std::uint32_t FDeviceDataInitIOCode = 0;
    std::vector<std::uint8_t> FDeviceInitData;
    // Due time of the one-shot start timer; empty while it is disabled.
    std::optional<TClock::time_point> FTimerToStartMonitor;
    TClock::time_point FDispatchNow;
    TDriverInfo FDriverInfo;
    std::mutex FDataReceivedLock;
    TDataReceivedEvent FDataReceivedEvent;
    // Last members: the readers end before anything they use goes away, and
    // the device events before the handlers they call.
    TDriverReaders FReaders;
    TuiHIDEvent FHIDEvent;
};

} // namespace qv
