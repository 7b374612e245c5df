/*
 * Implements the HID component. Each public operation checks its size, then ForEachMatching
 * enumerates interfaces, filters them by one of three selection rules and by top-level collection,
 * opens each one and passes it to a lambda for one transfer. Feature reports return the last
 * matching interface's status, while output writes report success if any interface accepted them.
 * Reader threads take ownership of their opened device. Handlers sit behind a mutex and are copied
 * out for each delivery.
 */
#include "device/uiHIDData.h"

#include "device/uiHidDeviceReadThread.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace qv {
namespace {

// The ID byte and the 65535 bytes after it.
constexpr std::size_t kReportBufferBytes = 1 + sizeof(THidReallyData::DATAReally);

// Both an empty ID and "*" mean that no specific device was asked for.
bool IsWildcard(const std::string& deviceId) {
    return deviceId.empty() || deviceId == "*";
}

// True when any of the interface's IDs equals `wanted`, ignoring ASCII case.
bool HasId(const std::vector<std::string>& hardwareIds, std::string_view wanted) {
    return std::any_of(hardwareIds.begin(), hardwareIds.end(),
                       [&](const std::string& id) { return SameHardwareId(id, wanted); });
}

// The report as one run of bytes, ID first.
std::vector<std::uint8_t> ReportBytes(const THidReallyData& data, std::size_t size) {
    // Needs 1 <= size <= kReportBufferBytes, which every caller checks first. With size 1, only
    // the ID byte is filled.
    std::vector<std::uint8_t> bytes(size);
    bytes[0] = data.ReportID;
    std::memcpy(bytes.data() + 1, data.DATAReally.data(), size - 1);
    return bytes;
}

} // namespace

bool SameHardwareId(std::string_view a, std::string_view b) {
    // Only ASCII letters are folded, so other bytes must match exactly, and strings of different
    // lengths never match.
    auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

TuiHIDData::TuiHIDData(HidPlatform& platform, std::vector<std::string> configuredDeviceList,
                       TPostToMainThread postToMainThread)
    : FPlatform(platform), FHidDeviceList(std::move(configuredDeviceList)),
      FPostToMainThread(std::move(postToMainThread)) {}

TuiHIDData::~TuiHIDData() {
    // Stops and joins every reader before the object goes away.
    HidStopRead();
}

void TuiHIDData::SetOnData(TuiHIDDataReceived handler) {
    std::lock_guard lock(FHandlersLock);
    FHandlers.OnData = std::move(handler);
}

void TuiHIDData::SetOnParsedData(TuiHIDParsedDataReceived handler) {
    std::lock_guard lock(FHandlersLock);
    FHandlers.OnParsedData = std::move(handler);
}

void TuiHIDData::SetOnDeviceNotConnected(TuiHIDDeviceNotConnected handler) {
    std::lock_guard lock(FHandlersLock);
    FHandlers.OnDeviceNotConnected = std::move(handler);
}

TuiHIDData::Handlers TuiHIDData::CurrentHandlers() const {
    std::lock_guard lock(FHandlersLock);
    // Returns a copy so callers can run the handlers without holding the lock.
    return FHandlers;
}

bool TuiHIDData::IsSelected(Selection rule, const std::vector<std::string>& hardwareIds,
                            const std::string& deviceId) const {
    const auto configuredHit = [&] {
        return std::any_of(FHidDeviceList.begin(), FHidDeviceList.end(),
                           [&](const std::string& entry) { return HasId(hardwareIds, entry); });
    };
    // Examples with list {"A"}: Standard with "B" selects only interfaces carrying B, and Standard
    // with "*" selects those carrying A. Reader with an empty list selects every interface
    // whatever the ID. ByHid with "*" selects every interface and ignores the list.
    switch (rule) {
    case Selection::Standard:
        if (!IsWildcard(deviceId))
            return HasId(hardwareIds, deviceId);
        return FHidDeviceList.empty() || configuredHit();
    case Selection::Reader:
        if (FHidDeviceList.empty())
            return true;
        // Only "*" falls back to the list here. An empty ID is matched literally against the
        // interface's IDs.
        if (deviceId == "*")
            return configuredHit();
        return HasId(hardwareIds, deviceId);
    case Selection::ByHid:
        return IsWildcard(deviceId) || HasId(hardwareIds, deviceId);
    }
    return false;
}

void TuiHIDData::ForEachMatching(
    Selection rule, const std::string& deviceId, const USAGE_AND_PAGE& wanted,
    const std::function<void(std::unique_ptr<HidDevice>&, const HidCaps&, const HidInterfaceInfo&)>&
        transfer) {
    // Cleared first, so any failure held afterwards comes from this call.
    FLastOpenFailure.reset();
    const std::optional<std::vector<HidInterfaceInfo>> interfaces = FPlatform.EnumerateInterfaces();
    // If enumeration fails, no transfer runs and callers return their not-found result.
    if (!interfaces)
        return;
    for (const HidInterfaceInfo& info : *interfaces) {
        if (!IsSelected(rule, info.HardwareIds, deviceId))
            continue;
        HidOpenError error = HidOpenError::None;
        std::unique_ptr<HidDevice> device = FPlatform.Open(info.Path, error);
        if (!device) {
            // Only an interface that could be the wanted one is worth naming:
            // on an ordinary desktop every node is closed to the user, and
            // blaming a keyboard's node would send them after the wrong fix.
            if (info.Collection && info.Collection->UsagePage == wanted.UsagePage &&
                info.Collection->Usage == wanted.Usage)
                FLastOpenFailure = THidOpenFailure{info.Path, error};
            continue;
        }
        // Interfaces whose attributes or capabilities cannot be read are skipped without a record.
        if (!device->Attributes())
            continue;
        const std::optional<HidCaps> caps = device->Caps();
        if (!caps || caps->UsagePage != wanted.UsagePage || caps->Usage != wanted.Usage)
            continue;
        // `device` is passed by reference so transfer may take ownership of it. Otherwise it is
        // released when this iteration ends.
        transfer(device, *caps, info);
    }
}

bool TuiHIDData::IsDeviceExist(const THIDDataParam& ReportData) {
    return !MatchingInterfaces(ReportData).empty();
}

std::vector<HidInterfaceInfo> TuiHIDData::MatchingInterfaces(const THIDDataParam& ReportData) {
    std::vector<HidInterfaceInfo> found;
    ForEachMatching(
        Selection::Standard, ReportData.DeviceID, ReportData.UsageAndPage,
        [&](auto&, const HidCaps&, const HidInterfaceInfo& info) { found.push_back(info); });
    return found;
}

std::uint32_t TuiHIDData::HidFindAndSetFeatureReport(THIDDataParam& ReportData) {
    const std::uint32_t size = ReportData.Data.DATASIZE;
    // DATASIZE counts the ID byte, so 9 means the ID plus 8 data bytes, and the interface's
    // feature report must hold at least 9.
    if (size == 0 || size > kReportBufferBytes)
        return hid_error::kInvalidParameter;
    std::uint32_t outcome = hid_error::kDeviceNotFound;
    const std::vector<std::uint8_t> report = ReportBytes(ReportData.Data, size);
    ForEachMatching(Selection::Standard, ReportData.DeviceID, ReportData.UsageAndPage,
                    [&](std::unique_ptr<HidDevice>& device, const HidCaps& caps, auto&) {
                        if (caps.FeatureReportByteLength < size)
                            return;
                        // Each matching interface is set in turn, and the last one's status is
                        // returned.
                        outcome = device->SetFeature(report);
                    });
    return outcome;
}

std::uint32_t TuiHIDData::HidFindAndGetFeatureReport(THIDDataParam& ReportData) {
    const std::uint32_t size = ReportData.Data.DATASIZE;
    if (size == 0 || size > kReportBufferBytes)
        return hid_error::kInvalidParameter;
    std::uint32_t outcome = hid_error::kDeviceNotFound;
    ForEachMatching(Selection::Standard, ReportData.DeviceID, ReportData.UsageAndPage,
                    [&](std::unique_ptr<HidDevice>& device, const HidCaps& caps, auto&) {
                        if (caps.FeatureReportByteLength < size)
                            return;
                        std::vector<std::uint8_t> report(size);
                        // The ID goes in byte 0 so the device knows which report to fill. On
                        // success the data after it is copied back, and a later interface
                        // overwrites an earlier one.
                        report[0] = ReportData.Data.ReportID;
                        outcome = device->GetFeature(report);
                        if (outcome != hid_error::kSuccess)
                            return;
                        ReportData.Data.ReportID = report[0];
                        std::memcpy(ReportData.Data.DATAReally.data(), report.data() + 1, size - 1);
                    });
    return outcome;
}

bool TuiHIDData::HidFindAndWriteDevice(const THIDDataParam& ReportData) {
    // This write carries one byte more than DATASIZE names.
    const std::uint32_t size = ReportData.Data.DATASIZE;
    // size + 1 bytes are sent, so the guard stops one below the buffer: DATASIZE 8 sends 9 bytes,
    // and DATASIZE 0 sends only the ID byte.
    if (size >= kReportBufferBytes)
        return false;
    return WriteOutputReports(Selection::Standard, ReportData,
                              ReportBytes(ReportData.Data, size + 1));
}

bool TuiHIDData::HidFindAndWriteDeviceBYHID(const THIDDataParam& ReportData) {
    const std::uint32_t size = ReportData.Data.DATASIZE;
    if (size == 0 || size > kReportBufferBytes)
        return false;
    // Sends exactly DATASIZE bytes. For a wildcard ID, the ByHid rule ignores the configured list.
    return WriteOutputReports(Selection::ByHid, ReportData, ReportBytes(ReportData.Data, size));
}

bool TuiHIDData::WriteOutputReports(Selection rule, const THIDDataParam& ReportData,
                                    const std::vector<std::uint8_t>& report) {
    // The capability test compares with DATASIZE, whatever the bytes written.
    const std::uint32_t size = ReportData.Data.DATASIZE;
    bool written = false;
    ForEachMatching(rule, ReportData.DeviceID, ReportData.UsageAndPage,
                    [&](std::unique_ptr<HidDevice>& device, const HidCaps& caps, auto&) {
                        if (caps.OutputReportByteLength < size)
                            return;
                        std::size_t count = 0;
                        // Every matching interface is written even after a success, and one
                        // success is enough for true.
                        if (device->WriteOutput(report, count) == hid_error::kSuccess)
                            written = true;
                    });
    return written;
}

void TuiHIDData::HidFindAndReadDevice(const USAGE_AND_PAGE& UsageAndPage,
                                      const std::string& HIDID) {
    // Readers that ended on their own (device lost) are cleared away first.
    std::erase_if(FReaders, [](const std::unique_ptr<TuiHidDeviceReadThread>& reader) {
        return reader->Finished();
    });
    ForEachMatching(
        Selection::Reader, HIDID, UsageAndPage,
        [&](std::unique_ptr<HidDevice>& device, const HidCaps& caps, const HidInterfaceInfo& info) {
            // The reader is labelled with the interface's first hardware ID, or with an empty
            // string if it has none.
            const std::string deviceId =
                info.HardwareIds.empty() ? std::string{} : info.HardwareIds.front();
            // The opened device moves into the reader, which owns it from then on.
            FReaders.push_back(std::make_unique<TuiHidDeviceReadThread>(*this, deviceId, info.Path,
                                                                        std::move(device), caps));
        });
}

void TuiHIDData::HidStopRead() {
    // Every reader is told to stop before any is joined, so none waits on an earlier join before
    // it receives its stop request.
    for (auto& reader : FReaders)
        reader->Terminate();
    for (auto& reader : FReaders)
        reader->Join();
    FReaders.clear();
}

} // namespace qv
