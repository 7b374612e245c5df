// What the filter-driver component needs of the operating system: the present
// devices of the HID setup class with their hardware IDs, filter lists and
// problem status; the kernel service of the driver; the driver file in the
// system's driver folder; the driver installer tool; the facts behind the
// 64-bit and XP x64 checks; and the driver's control device.
//
// The component's rules (which devices, which folder, which command line,
// which result) live above this, in device/uiSTDCommand.h and
// device/FilterDriverInstall.h, and run unchanged against any implementation.
//
// Strings are UTF-8. Results that are codes are the system's error codes in
// Windows numbering: 0 is success; the few the rules react to are named below,
// and every implementation maps its own failures onto them where they mean the
// same.
//
// On Windows each operation is one of: SetupAPI (SetupDiGetClassDevsW on the
// HID setup class with DIGCF_PRESENT, SetupDiEnumDeviceInfo,
// SetupDiGet/SetDeviceRegistryPropertyW with SPDRP_HARDWAREID,
// SPDRP_UPPERFILTERS, SPDRP_LOWERFILTERS, DIF_PROPERTYCHANGE through
// SetupDiSetClassInstallParamsW and SetupDiCallClassInstaller),
// CM_Get_DevNode_Status, the service manager (OpenSCManagerW with full access,
// OpenServiceW, CreateServiceW, ChangeServiceConfigW, DeleteService),
// GetWindowsDirectoryW, DeleteFileW, CopyFileW, ShellExecuteExW and
// WaitForSingleObject, IsWow64Process, GetNativeSystemInfo, GetVersionExW,
// GetSystemMetrics, CreateFileW and DeviceIoControl (overlapped where asked,
// cancelled with CancelIoEx). No method is named like a Win32 function, so
// that <windows.h>'s A/W macros leave them alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qv {

namespace filter_error {
inline constexpr std::uint32_t kSuccess = 0;
inline constexpr std::uint32_t kFileNotFound = 2;
inline constexpr std::uint32_t kAccessDenied = 5;
inline constexpr std::uint32_t kInvalidFunction = 1;
inline constexpr std::uint32_t kNotReady = 21;
inline constexpr std::uint32_t kGeneralFailure = 31;
inline constexpr std::uint32_t kNotSupported = 50;
inline constexpr std::uint32_t kOperationAborted = 995;
inline constexpr std::uint32_t kServiceDoesNotExist = 1060;
inline constexpr std::uint32_t kServiceMarkedForDelete = 1072;
inline constexpr std::uint32_t kServiceExists = 1073;
inline constexpr std::uint32_t kDeviceNotConnected = 1167;
} // namespace filter_error

// The has-problem bit of a device node's status (DN_HAS_PROBLEM).
inline constexpr std::uint32_t kDevNodeHasProblem = 0x400;

// Which of a device's filter lists: the drivers above its function driver or
// those below it.
enum class TFilterPosition { Upper, Lower };

// The present devices of the HID setup class, listed once when the set is
// made; every operation names a device by its position in that list. The set
// lives for one operation of the component.
class HidSetupDeviceSet {
public:
    virtual ~HidSetupDeviceSet() = default;

    virtual std::size_t Count() const = 0;
    // The device's hardware IDs, most specific first; empty when they cannot
    // be read.
    virtual std::vector<std::string> HardwareIds(std::size_t Index) const = 0;
    // The device's filter list: empty when the device has none (on Windows
    // the property read then fails with ERROR_INVALID_DATA), nullopt when it
    // cannot be read.
    virtual std::optional<std::vector<std::string>> Filters(std::size_t Index,
                                                            TFilterPosition Position) const = 0;
    // Replaces the filter list with `Names` (an empty list writes an empty
    // multi-string). False when the property could not be written.
    virtual bool SetFilters(std::size_t Index, TFilterPosition Position,
                            const std::vector<std::string>& Names) = 0;
    // The device node's status bits, nullopt when they cannot be read.
    virtual std::optional<std::uint32_t> DevNodeStatus(std::size_t Index) const = 0;
    // Disables the device and enables it again 100 ms later, both with global
    // scope (DIF_PROPERTYCHANGE with DICS_DISABLE, then DICS_ENABLE,
    // DICS_FLAG_GLOBAL), so that its driver stack is built anew. False when
    // either step failed.
    virtual bool Restart(std::size_t Index) = 0;
};

// A kernel driver service as the manual install enters it: kernel driver,
// demand start, normal error control.
struct TKernelServiceConfig {
    std::filesystem::path ImagePath;
    std::string DisplayName;
};

// The service control manager, opened with full access.
class ServiceManager {
public:
    virtual ~ServiceManager() = default;

    // True when the service exists and could be opened.
    virtual bool HasService(const std::string& Name) = 0;
    // Error codes; CreateKernelService gives kServiceExists for an existing one.
    virtual std::uint32_t ChangeKernelService(const std::string& Name,
                                              const TKernelServiceConfig& Config) = 0;
    virtual std::uint32_t CreateKernelService(const std::string& Name,
                                              const TKernelServiceConfig& Config) = 0;
    // kServiceDoesNotExist when there is none, kServiceMarkedForDelete when it
    // is already being removed.
    virtual std::uint32_t RemoveService(const std::string& Name) = 0;
};

// One start of the installer tool: ShellExecuteExW with "open", SW_HIDE, the
// mask 0x240 (keep the process handle, expand environment strings), then a
// wait without time limit and the handle closed.
struct TInstallerRun {
    std::filesystem::path Program;
    std::string Parameters;
    std::filesystem::path WorkingFolder;
    bool operator==(const TInstallerRun&) const = default;
};

// What the system says about itself, from which the component decides
// whether it runs on a 64-bit system and on Windows XP x64.
struct TSystemFacts {
    // IsWow64Process for the current process.
    bool Wow64Process = false;
    // GetNativeSystemInfo's wProcessorArchitecture (0 x86, 6 Itanium, 9 x64,
    // 12 ARM64); nullopt when the call is not available.
    std::optional<std::uint16_t> NativeProcessorArchitecture;
    // GetVersionExW: NT major and minor version and product type (1
    // workstation); all 0 where the system is not Windows.
    std::uint32_t MajorVersion = 0;
    std::uint32_t MinorVersion = 0;
    std::uint8_t ProductType = 0;
    // GetSystemMetrics(SM_SERVERR2).
    int ServerR2 = 0;
};

// The outcome of one control exchange.
struct TControlResult {
    std::uint32_t Code = filter_error::kSuccess;
    std::uint32_t BytesReturned = 0;
};

enum class TControlOpenMode {
    // Exchanges run to completion on the caller's thread.
    Synchronous,
    // Exchanges may wait for the driver; Cancel() ends them from another
    // thread.
    Overlapped,
};

// The driver's control device, opened for reading and writing, shared,
// existing, normal attributes (CreateFileW; FILE_FLAG_OVERLAPPED for
// Overlapped).
class FilterControlDevice {
public:
    virtual ~FilterControlDevice() = default;

    // Sends `In` with `IoControlCode` and fills `Out` with the driver's
    // answer (DeviceIoControl); `In` and `Out` may be the same bytes. Blocks
    // until the driver answers. On a device opened Overlapped, Cancel() from
    // another thread (CancelIoEx) ends the pending and every later exchange
    // with kOperationAborted, also one that had not begun yet.
    virtual TControlResult Exchange(std::uint32_t IoControlCode, std::span<const std::uint8_t> In,
                                    std::span<std::uint8_t> Out) = 0;
    virtual void Cancel() = 0;
};

class FilterDriverSystem {
public:
    virtual ~FilterDriverSystem() = default;

    // Null when the present devices cannot be listed.
    virtual std::unique_ptr<HidSetupDeviceSet> PresentHidSetupDevices() = 0;

    // Null when the service manager cannot be opened with full access.
    virtual std::unique_ptr<ServiceManager> OpenServiceManager() = 0;

    // The system's folder of kernel drivers (GetWindowsDirectoryW +
    // "\System32\Drivers"); nullopt where there is none.
    virtual std::optional<std::filesystem::path> DriverFolder() = 0;
    virtual bool RemoveFile(const std::filesystem::path& Path) = 0;
    // Copies `Source` over `Target`; false when it could not.
    virtual bool CopyFileOver(const std::filesystem::path& Source,
                              const std::filesystem::path& Target) = 0;

    // Starts the installer tool and waits for it to end, without a time
    // limit. False when it could not be started.
    virtual bool RunInstallerAndWait(const TInstallerRun& Run) = 0;

    virtual TSystemFacts SystemFacts() = 0;

    // The path of the control device named `DeviceName` ("\\.\" + the name on
    // Windows, "/dev/" + the name on Linux).
    virtual std::string ControlDevicePath(const std::string& DeviceName) const = 0;
    // Null, with the reason in `Error`, when it cannot be opened.
    virtual std::unique_ptr<FilterControlDevice> OpenControlDevice(const std::string& Path,
                                                                   TControlOpenMode Mode,
                                                                   std::uint32_t& Error) = 0;
};

// The operating system's own.
std::unique_ptr<FilterDriverSystem> CreateSystemFilterDriverSystem();

} // namespace qv
