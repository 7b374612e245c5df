// The component through which the program talks to the mouse. Every
// operation lists the HID interfaces anew, opens each selected one that has
// the wanted top-level collection for the length of one transfer, and closes
// it again; no device stays open between operations. Input reports are read
// by background readers that the component owns and joins.
#pragma once

#include "platform/hid/HidPlatform.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qv {

struct USAGE_AND_PAGE {
    std::uint16_t Usage = 0;
    std::uint16_t UsagePage = 0;
    bool operator==(const USAGE_AND_PAGE&) const = default;
};

// The mouse's vendor collection, which every command frame goes to.
inline constexpr USAGE_AND_PAGE kMouseUsageAndPage{0x0001, 0xFFA0};

// A report: the ID byte followed by the rest. DATASIZE is the transfer
// length; for feature reports it counts the ID byte.
struct THidReallyData {
    std::uint8_t ReportID = 0;
    std::array<std::uint8_t, 65535> DATAReally{};
    std::uint32_t DATASIZE = 0;
};

// The argument of every single-report operation. An empty DeviceID or "*"
// selects by the configured list.
struct THIDDataParam {
    USAGE_AND_PAGE UsageAndPage;
    std::string DeviceID;
    THidReallyData Data;
    std::uint32_t DeviceHandle = 0;
};

// The last interface that could not be opened, and why.
struct THidOpenFailure {
    std::string Path;
    HidOpenError Error = HidOpenError::None;
};

using TuiHIDDataReceived =
    std::function<void(const std::string& ADeviceID, const std::string& ADevicePath,
                       std::uint8_t ReportID, std::span<const std::uint8_t> Data)>;
using TuiHIDParsedDataReceived =
    std::function<void(const std::string& ADeviceID, const std::string& ADevicePath,
                       std::uint8_t ReportID, std::uint32_t ButtonData)>;
using TuiHIDDeviceNotConnected =
    std::function<void(const std::string& ADeviceID, const std::string& ADevicePath)>;

// Runs a job on the owner's (main) thread, at some later moment of its event
// loop.
using TPostToMainThread = std::function<void(std::function<void()>)>;

class TuiHidDeviceReadThread;

class TuiHIDData {
public:
    // `postToMainThread` carries the readers' data events to the owner's
    // thread; without it they run on the reader thread, as with FastOnData.
    TuiHIDData(HidPlatform& platform, std::vector<std::string> configuredDeviceList,
               TPostToMainThread postToMainThread = {});
    ~TuiHIDData();
    TuiHIDData(const TuiHIDData&) = delete;
    TuiHIDData& operator=(const TuiHIDData&) = delete;

    bool IsDeviceExist(const THIDDataParam& ReportData);
    // The interfaces IsDeviceExist finds, for telling the user where the
    // mouse is.
    std::vector<HidInterfaceInfo> MatchingInterfaces(const THIDDataParam& ReportData);
    std::uint32_t HidFindAndSetFeatureReport(THIDDataParam& ReportData);
    std::uint32_t HidFindAndGetFeatureReport(THIDDataParam& ReportData);
    bool HidFindAndWriteDevice(const THIDDataParam& ReportData);
    bool HidFindAndWriteDeviceBYHID(const THIDDataParam& ReportData);

    // Starts one reader for each selected interface with the collection.
    void HidFindAndReadDevice(const USAGE_AND_PAGE& UsageAndPage, const std::string& HIDID);
    // Stops every reader and waits for each to end.
    void HidStopRead();

    const std::vector<std::string>& GetHIDDeviceList() const { return FHidDeviceList; }
    void SetUsageAndPage(const USAGE_AND_PAGE& AUsageAndPage) { FUsageAndPage = AUsageAndPage; }
    USAGE_AND_PAGE GetUsageAndPage() const { return FUsageAndPage; }

    // Why the last interface that the latest operation tried could not be
    // opened, among those described as holding the wanted collection; nullopt
    // when every such open of that operation succeeded.
    const std::optional<THidOpenFailure>& LastOpenFailure() const { return FLastOpenFailure; }

    // Event properties. Readers take the handlers at each delivery, so they
    // may be changed while readers run.
    void SetFastOnData(bool value) { FFastOnData = value; }
    bool FastOnData() const { return FFastOnData; }
    void SetOnData(TuiHIDDataReceived handler);
    void SetOnParsedData(TuiHIDParsedDataReceived handler);
    void SetOnDeviceNotConnected(TuiHIDDeviceNotConnected handler);

private:
    friend class TuiHidDeviceReadThread;
    struct Handlers {
        TuiHIDDataReceived OnData;
        TuiHIDParsedDataReceived OnParsedData;
        TuiHIDDeviceNotConnected OnDeviceNotConnected;
    };
    Handlers CurrentHandlers() const;
    const TPostToMainThread& PostToMainThread() const { return FPostToMainThread; }

    enum class Selection { Standard, Reader, ByHid };
    bool IsSelected(Selection rule, const std::vector<std::string>& hardwareIds,
                    const std::string& deviceId) const;
    // Writes `report` to every selected interface whose output reports hold
    // DATASIZE bytes; true when one write succeeded.
    bool WriteOutputReports(Selection rule, const THIDDataParam& ReportData,
                            const std::vector<std::uint8_t>& report);
    // Calls `transfer` for every selected interface whose top-level
    // collection is `wanted`, never stopping early.
    void ForEachMatching(Selection rule, const std::string& deviceId, const USAGE_AND_PAGE& wanted,
                         const std::function<void(std::unique_ptr<HidDevice>&, const HidCaps&,
                                                  const HidInterfaceInfo&)>& transfer);

    HidPlatform& FPlatform;
    USAGE_AND_PAGE FUsageAndPage;
    std::vector<std::string> FHidDeviceList;
    TPostToMainThread FPostToMainThread;
    std::atomic<bool> FFastOnData{false};
    mutable std::mutex FHandlersLock;
    Handlers FHandlers;
    std::optional<THidOpenFailure> FLastOpenFailure;
    std::vector<std::unique_ptr<TuiHidDeviceReadThread>> FReaders;
};

// Whole-string comparison without regard to ASCII case, as hardware IDs are
// compared.
bool SameHardwareId(std::string_view a, std::string_view b);

} // namespace qv
