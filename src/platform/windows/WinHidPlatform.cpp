// The HID transport's system side on Windows: interfaces of the HID class
// through SetupAPI, attributes, capabilities and feature reports through
// HID.dll, input reports through overlapped reads.
#include "platform/hid/HidPlatform.h"

#include "platform/windows/HidLibraries.h"
#include "platform/windows/UniqueHandle.h"
#include "platform/windows/WideText.h"

#include <hidusage.h>

namespace qv {

namespace {

using win::HidLibraries;
using win::UniqueHandle;

// Shares read and write with other openers. An access of 0 lets the caller query the device
// without reading or writing it.
HANDLE OpenInterface(const std::wstring& path, DWORD access, DWORD flags) {
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, flags, nullptr);
}

// Owns the preparsed data of one device handle. The data is null when HidD_GetPreparsedData fails,
// and every user checks for that. It holds the libraries by reference, so they must outlive it.
class PreparsedData {
public:
    PreparsedData(const HidLibraries& l, HANDLE device) : l_(l) {
        if (!l_.HidD_GetPreparsedData(device, &data_))
            data_ = nullptr;
    }
    ~PreparsedData() {
        if (data_ != nullptr)
            l_.HidD_FreePreparsedData(data_);
    }
    // A copy would free the same data twice.
    PreparsedData(const PreparsedData&) = delete;
    PreparsedData& operator=(const PreparsedData&) = delete;
    PHIDP_PREPARSED_DATA Get() const { return data_; }

private:
    const HidLibraries& l_;
    PHIDP_PREPARSED_DATA data_ = nullptr;
};

// The top-level collection's usage page and usage. The preparsed data is freed again when the
// function returns.
std::optional<HIDP_CAPS> CapsOf(const HidLibraries& l, HANDLE device) {
    const PreparsedData data(l, device);
    HIDP_CAPS caps{};
    if (data.Get() == nullptr || l.HidP_GetCaps(data.Get(), &caps) != HIDP_STATUS_SUCCESS)
        return std::nullopt;
    return caps;
}

// Holds the libraries by shared_ptr so that HID.dll stays loaded while the device lives. Members
// are destroyed in reverse order, so data_ frees its preparsed data before l_ is released.
class WinHidDevice final : public HidDevice {
public:
    // Initializers run in declaration order, so device_ already holds the handle when data_ reads
    // it.
    WinHidDevice(std::shared_ptr<const HidLibraries> libraries, UniqueHandle device)
        : l_(std::move(libraries)), device_(std::move(device)), data_(*l_, device_.Get()),
          readDone_(win::NewManualResetEvent()), cancel_(win::NewManualResetEvent()) {}

    // Size must be set before the call.
    std::optional<HidAttributes> Attributes() const override {
        HIDD_ATTRIBUTES attributes{};
        attributes.Size = sizeof attributes;
        if (!l_->HidD_GetAttributes(device_.Get(), &attributes))
            return std::nullopt;
        return HidAttributes{attributes.VendorID, attributes.ProductID, attributes.VersionNumber};
    }

    std::optional<HidCaps> Caps() const override {
        HIDP_CAPS caps{};
        if (data_.Get() == nullptr || l_->HidP_GetCaps(data_.Get(), &caps) != HIDP_STATUS_SUCCESS)
            return std::nullopt;
        return HidCaps{caps.UsagePage, caps.Usage, caps.InputReportByteLength,
                       caps.OutputReportByteLength, caps.FeatureReportByteLength};
    }

    // HidD_SetFeature's buffer parameter is not const. On failure the system's error code is
    // returned.
    std::uint32_t SetFeature(std::span<const std::uint8_t> report) override {
        if (!l_->HidD_SetFeature(device_.Get(), const_cast<std::uint8_t*>(report.data()),
                                 static_cast<ULONG>(report.size())))
            return GetLastError();
        return hid_error::kSuccess;
    }

    std::uint32_t GetFeature(std::span<std::uint8_t> report) override {
        if (!l_->HidD_GetFeature(device_.Get(), report.data(), static_cast<ULONG>(report.size())))
            return GetLastError();
        return hid_error::kSuccess;
    }

    // The device was opened overlapped, so WriteFile needs an OVERLAPPED even for a blocking
    // write. GetOverlappedResult with TRUE waits for the end, so the call returns only once the
    // report is written. On any failure written stays 0.
    std::uint32_t WriteOutput(std::span<const std::uint8_t> report, std::size_t& written) override {
        written = 0;
        const UniqueHandle done = win::NewManualResetEvent();
        OVERLAPPED overlapped{};
        overlapped.hEvent = done.Get();
        DWORD count = 0;
        if (!WriteFile(device_.Get(), report.data(), static_cast<DWORD>(report.size()), nullptr,
                       &overlapped) &&
            GetLastError() != ERROR_IO_PENDING)
            return GetLastError();
        if (!GetOverlappedResult(device_.Get(), &overlapped, &count, TRUE))
            return GetLastError();
        written = count;
        return hid_error::kSuccess;
    }

    // A cancel that is already set returns aborted without starting a read.
    HidReadResult ReadInput(std::span<std::uint8_t> buffer) override {
        if (WaitForSingleObject(cancel_.Get(), 0) == WAIT_OBJECT_0)
            return {hid_error::kOperationAborted, 0};
        // The reader's one event, left signalled by the read before.
        ResetEvent(readDone_.Get());
        OVERLAPPED overlapped{};
        overlapped.hEvent = readDone_.Get();
        if (!ReadFile(device_.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), nullptr,
                      &overlapped) &&
            GetLastError() != ERROR_IO_PENDING)
            return {GetLastError(), 0};
        // Wakes on either the read's completion or a cancel. On a cancel, or when the wait fails,
        // the pending read is cancelled, and GetOverlappedResult then fails with the abort error
        // unless the read had already finished.
        const HANDLE waits[2] = {readDone_.Get(), cancel_.Get()};
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0)
            CancelIoEx(device_.Get(), &overlapped);
        // Waits for the read to end either way: the buffer is ours again after.
        DWORD count = 0;
        if (!GetOverlappedResult(device_.Get(), &overlapped, &count, TRUE))
            return {GetLastError(), 0};
        return {hid_error::kSuccess, count};
    }

    // Only signals. ReadInput's wait sees the signal and cancels the read itself.
    void CancelRead() override { SetEvent(cancel_.Get()); }

    // The most button usages one input report can carry; 0 when there is no preparsed data.
    std::size_t MaxUsageListLength() const override {
        if (data_.Get() == nullptr)
            return 0;
        return l_->HidP_MaxUsageListLength(HidP_Input, HID_USAGE_PAGE_BUTTON, data_.Get());
    }

    // The list is sized by MaxUsageListLength, so when there are no buttons or no data the
    // function returns nothing and never calls HidP_GetUsages. length comes back as the count
    // actually filled. Example: 3 buttons pressed out of a maximum of 16 gives length 3 and three
    // usages on the button page.
    std::vector<HidUsage> ButtonUsages(std::span<const std::uint8_t> report) const override {
        std::vector<USAGE> usages(MaxUsageListLength());
        ULONG length = static_cast<ULONG>(usages.size());
        if (usages.empty() ||
            l_->HidP_GetUsages(HidP_Input, HID_USAGE_PAGE_BUTTON, 0, usages.data(), &length,
                               data_.Get(), reinterpret_cast<PCHAR>(const_cast<std::uint8_t*>(report.data())),
                               static_cast<ULONG>(report.size())) != HIDP_STATUS_SUCCESS)
            return {};
        std::vector<HidUsage> result;
        for (ULONG i = 0; i < length && i < usages.size(); ++i)
            result.push_back({HID_USAGE_PAGE_BUTTON, usages[i]});
        return result;
    }

private:
    std::shared_ptr<const HidLibraries> l_;
    UniqueHandle device_;
    PreparsedData data_;
    // Ends each input report's wait; reads come one at a time, from one thread.
    UniqueHandle readDone_;
    // Manual-reset, and nothing here resets it, so after one CancelRead every later ReadInput
    // returns aborted.
    UniqueHandle cancel_;
};

// Keeps no state; each call loads the libraries again through HidLibraries::Load.
class WinHidPlatform final : public HidPlatform {
public:
    // Null only when the libraries or the device list cannot be had. An interface whose detail
    // cannot be read is skipped. One that cannot be opened is still listed, without a Collection.
    std::optional<std::vector<HidInterfaceInfo>> EnumerateInterfaces() override {
        const auto l = HidLibraries::Load();
        if (!l)
            return std::nullopt;
        const win::SetupApi& setup = *l->Setup;
        GUID hidClass;
        l->HidD_GetHidGuid(&hidClass);
        const HDEVINFO list = setup.SetupDiGetClassDevsW(&hidClass, nullptr, nullptr,
                                                         DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
        if (list == INVALID_HANDLE_VALUE)
            return std::nullopt;
        std::vector<HidInterfaceInfo> interfaces;
        SP_DEVICE_INTERFACE_DATA entry{};
        entry.cbSize = sizeof entry;
        for (DWORD index = 0;
             setup.SetupDiEnumDeviceInterfaces(list, nullptr, &hidClass, index, &entry); ++index) {
            DWORD size = 0;
            // This first call only asks for the size; it fails and writes the needed size to size.
            setup.SetupDiGetDeviceInterfaceDetailW(list, &entry, nullptr, 0, &size, nullptr);
            // Rejects sizes too small for the fixed header and sizes above 64 KiB.
            if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W) || size > 64 * 1024)
                continue;
            std::vector<std::uint8_t> detailBytes(size, 0);
            auto* detail = reinterpret_cast<PSP_DEVICE_INTERFACE_DETAIL_DATA_W>(detailBytes.data());
            // cbSize takes the fixed struct's size, not the buffer's.
            detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
            SP_DEVINFO_DATA node{};
            node.cbSize = sizeof node;
            if (!setup.SetupDiGetDeviceInterfaceDetailW(list, &entry, detail, size, nullptr, &node))
                continue;
            HidInterfaceInfo info;
            const std::wstring path = detail->DevicePath;
            info.Path = win::Narrow(path);
            win::ReadMultiStringProperty(setup, list, node, SPDRP_HARDWAREID, info.HardwareIds);
            // Without access rights the collection can still be read, also of
            // the keyboards and mice that the system holds exclusively.
            const UniqueHandle device(OpenInterface(path, 0, 0));
            if (device.Valid())
                if (const auto caps = CapsOf(*l, device.Get()))
                    info.Collection = HidUsage{caps->UsagePage, caps->Usage};
            interfaces.push_back(std::move(info));
        }
        setup.SetupDiDestroyDeviceInfoList(list);
        return interfaces;
    }

    // Opens for read and write, overlapped, which ReadInput and WriteOutput need. The loaded
    // libraries move into the device, which keeps them loaded.
    std::unique_ptr<HidDevice> Open(const std::string& path, HidOpenError& error) override {
        auto l = HidLibraries::Load();
        if (!l) {
            error = HidOpenError::Other;
            return nullptr;
        }
        UniqueHandle device(OpenInterface(win::Widen(path), GENERIC_READ | GENERIC_WRITE,
                                          FILE_FLAG_OVERLAPPED));
        if (!device.Valid()) {
            // Example: a device held exclusively by another program gives ERROR_SHARING_VIOLATION,
            // which is reported as PermissionDenied.
            switch (GetLastError()) {
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND:
                error = HidOpenError::NotFound;
                break;
            case ERROR_ACCESS_DENIED:
            case ERROR_SHARING_VIOLATION:
                error = HidOpenError::PermissionDenied;
                break;
            default:
                error = HidOpenError::Other;
            }
            return nullptr;
        }
        error = HidOpenError::None;
        return std::make_unique<WinHidDevice>(std::move(l), std::move(device));
    }
};

} // namespace

std::unique_ptr<HidPlatform> CreateSystemHidPlatform() {
    return std::make_unique<WinHidPlatform>();
}

// Empty for None. Other, and any value outside the enum, get the generic message.
std::string DescribeHidOpenFailure(const std::string& path, HidOpenError error) {
    switch (error) {
    case HidOpenError::None:
        return {};
    case HidOpenError::NotFound:
        return "no such device: " + path;
    case HidOpenError::PermissionDenied:
        return "access denied on " + path + ": another program holds the device";
    case HidOpenError::Other:
        break;
    }
    return "cannot open " + path;
}

} // namespace qv
