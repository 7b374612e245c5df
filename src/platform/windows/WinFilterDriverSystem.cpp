// The filter-driver component's system layer on Windows: the driver folder,
// the driver file, the installer tool, the system facts and the driver's
// control device. The HID setup class devices and the service manager are in
// WinHidSetupDevices.cpp and WinServiceManager.cpp.
#include "platform/windows/ProcAddress.h"
#include "platform/windows/UniqueHandle.h"
#include "platform/windows/WideText.h"
#include "platform/windows/WinFilterDriverParts.h"

#include <windows.h>
#include <shellapi.h>

#include <climits>

namespace qv {
namespace {

using win::LastErrorOr;
using win::UniqueHandle;

// ShellExecuteExW's mask: keep the process handle (0x40), expand environment
// strings (0x200).
constexpr ULONG kInstallerMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_DOENVSUBST;
static_assert(kInstallerMask == 0x240);

DWORD SizeOf(std::size_t bytes) {
    return bytes > ULONG_MAX ? ULONG_MAX : static_cast<DWORD>(bytes);
}

class WinControlDevice final : public FilterControlDevice {
public:
    WinControlDevice(UniqueHandle device, TControlOpenMode mode)
        : device_(std::move(device)), mode_(mode) {}

    TControlResult Exchange(std::uint32_t IoControlCode, std::span<const std::uint8_t> In,
                            std::span<std::uint8_t> Out) override {
        // DeviceIoControl takes a writable input pointer; it only reads it.
        void* in = const_cast<std::uint8_t*>(In.data());
        if (mode_ == TControlOpenMode::Synchronous) {
            DWORD returned = 0;
            const BOOL done = DeviceIoControl(device_.Get(), IoControlCode, in, SizeOf(In.size()),
                                              Out.data(), SizeOf(Out.size()), &returned, nullptr);
            return {LastErrorOr(done), done ? returned : 0};
        }
        if (WaitForSingleObject(cancel_.Get(), 0) == WAIT_OBJECT_0)
            return {ERROR_OPERATION_ABORTED, 0};
        const UniqueHandle completed = win::NewManualResetEvent();
        if (!completed.Valid())
            return {GetLastError(), 0};
        OVERLAPPED overlapped{};
        overlapped.hEvent = completed.Get();
        if (!DeviceIoControl(device_.Get(), IoControlCode, in, SizeOf(In.size()), Out.data(),
                             SizeOf(Out.size()), nullptr, &overlapped) &&
            GetLastError() != ERROR_IO_PENDING)
            return {GetLastError(), 0};
        // A cancel that came after the check above is still seen here.
        const HANDLE waits[2] = {completed.Get(), cancel_.Get()};
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0)
            CancelIoEx(device_.Get(), &overlapped);
        // The buffers are ours again only once the driver has let go of them.
        DWORD returned = 0;
        const BOOL done = GetOverlappedResult(device_.Get(), &overlapped, &returned, TRUE);
        return {LastErrorOr(done), done ? returned : 0};
    }

    void Cancel() override {
        SetEvent(cancel_.Get());
        CancelIoEx(device_.Get(), nullptr);
    }

private:
    UniqueHandle device_;
    TControlOpenMode mode_;
    UniqueHandle cancel_ = win::NewManualResetEvent();
};

// config.ini is not trusted: the name must stay one device of the "\\.\"
// namespace, not a path below it or a drive.
bool IsPlainDeviceName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\:\0", 4)) == std::string::npos;
}

using RtlGetVersionProc = LONG(WINAPI*)(PRTL_OSVERSIONINFOW);

// The system's true version: GetVersionExW reports an older one to programs
// that do not declare the newer systems. ntdll is in every process and has
// RtlGetVersion on every system the program runs on.
OSVERSIONINFOEXW SystemVersion() {
    OSVERSIONINFOEXW version{};
    version.dwOSVersionInfoSize = sizeof version;
    RtlGetVersionProc query = nullptr;
    if (win::BindProc(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion", query) &&
        query(reinterpret_cast<PRTL_OSVERSIONINFOW>(&version)) == 0)
        return version;
    return OSVERSIONINFOEXW{};
}

class WinFilterDriverSystem final : public FilterDriverSystem {
public:
    std::unique_ptr<HidSetupDeviceSet> PresentHidSetupDevices() override {
        return win::ListPresentHidSetupDevices();
    }

    std::unique_ptr<ServiceManager> OpenServiceManager() override {
        return win::OpenFullAccessServiceManager();
    }

    std::optional<std::filesystem::path> DriverFolder() override {
        wchar_t folder[MAX_PATH + 1] = {};
        const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
        if (length == 0 || length > MAX_PATH)
            return std::nullopt;
        return std::filesystem::path(std::wstring(folder, length)) / L"System32" / L"Drivers";
    }

    bool RemoveFile(const std::filesystem::path& Path) override {
        return DeleteFileW(Path.wstring().c_str()) != FALSE;
    }

    bool CopyFileOver(const std::filesystem::path& Source,
                      const std::filesystem::path& Target) override {
        return CopyFileW(Source.wstring().c_str(), Target.wstring().c_str(), FALSE) != FALSE;
    }

    bool RunInstallerAndWait(const TInstallerRun& Run) override {
        const std::wstring program = Run.Program.wstring();
        const std::wstring parameters = win::Widen(Run.Parameters);
        const std::wstring folder = Run.WorkingFolder.wstring();
        SHELLEXECUTEINFOW start{};
        start.cbSize = sizeof start;
        start.fMask = kInstallerMask;
        start.lpVerb = L"open";
        start.lpFile = program.c_str();
        start.lpParameters = parameters.c_str();
        start.lpDirectory = folder.c_str();
        start.nShow = SW_HIDE;
        if (!ShellExecuteExW(&start))
            return false;
        // No handle when the shell handed the start to a running program.
        const UniqueHandle process(start.hProcess);
        if (process.Valid())
            WaitForSingleObject(process.Get(), INFINITE);
        return true;
    }

    TSystemFacts SystemFacts() override {
        TSystemFacts facts;
        BOOL wow64 = FALSE;
        facts.Wow64Process = IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
        SYSTEM_INFO native{};
        GetNativeSystemInfo(&native);
        facts.NativeProcessorArchitecture = native.wProcessorArchitecture;
        const OSVERSIONINFOEXW version = SystemVersion();
        facts.MajorVersion = version.dwMajorVersion;
        facts.MinorVersion = version.dwMinorVersion;
        facts.ProductType = version.wProductType;
        facts.ServerR2 = GetSystemMetrics(SM_SERVERR2);
        return facts;
    }

    std::string ControlDevicePath(const std::string& DeviceName) const override {
        if (!IsPlainDeviceName(DeviceName))
            return {};
        return "\\\\.\\" + DeviceName;
    }

    std::unique_ptr<FilterControlDevice> OpenControlDevice(const std::string& Path,
                                                           TControlOpenMode Mode,
                                                           std::uint32_t& Error) override {
        if (Path.empty()) {
            Error = ERROR_FILE_NOT_FOUND;
            return nullptr;
        }
        const DWORD flags = FILE_ATTRIBUTE_NORMAL |
                            (Mode == TControlOpenMode::Overlapped ? FILE_FLAG_OVERLAPPED : 0);
        UniqueHandle device(CreateFileW(win::Widen(Path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        flags, nullptr));
        if (!device.Valid()) {
            Error = GetLastError();
            return nullptr;
        }
        Error = ERROR_SUCCESS;
        return std::make_unique<WinControlDevice>(std::move(device), Mode);
    }
};

} // namespace

std::unique_ptr<FilterDriverSystem> CreateSystemFilterDriverSystem() {
    return std::make_unique<WinFilterDriverSystem>();
}

} // namespace qv
