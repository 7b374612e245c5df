// The filter-driver component and its Windows system layer against the real
// system (Wine's, in scripts/windows-test.sh): the control device that is not
// there, config.ini read by the Windows build's reader, the HID setup class
// devices, the service manager with a service of the test's own, the driver
// folder, the installer tool's start and the system facts.
#include "app/FilterDriverConfig.h"
#include "device/FilterDriverInstall.h"
#include "device/uiSTDCommand.h"
#include "platform/filterdriver/FilterDriverSystem.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <tuple>

namespace qv {
namespace {

// OwnName appends the current process ID to the stem. This keeps device and service names apart
// between test processes that run at the same time: the stem "x-" in process 4120 becomes
// "x-4120".
std::string OwnName(const std::string& stem) {
    return stem + std::to_string(GetCurrentProcessId());
}

// Lower folds only ASCII letters, byte by byte, so UTF-8 sequences pass through unchanged. The
// unsigned char parameter keeps bytes above 0x7F from reaching std::tolower as negative values,
// which would be undefined.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Each test gets a fresh system layer and its own temporary folder. Command builds the component
// from *System, the given settings and that folder, so every command in a test shares the same
// System.
class WinFilterDriver : public ::testing::Test {
protected:
    // Settings is taken by value and moved in, so callers can pass a temporary such as {} or the
    // result of ReadFilterDriverSettings directly.
    std::unique_ptr<TuiSTDCommand> Command(TFilterDriverSettings Settings) {
        return std::make_unique<TuiSTDCommand>(TSTDCommandParts{
            *System, std::move(Settings), Folder.path(), nullptr, TuiSTDCommand::TClock::now()});
    }

    // System is declared before Folder, so it is created first and destroyed last.
    std::unique_ptr<FilterDriverSystem> System = CreateSystemFilterDriverSystem();
    test::TempDir Folder;
};

// The name carries the process ID, so no control device of that name exists. The component must
// then give 21 from DeviceRW and SetMonitorData, leave the eight 0x5A bytes of the buffer as they
// were, report the device absent, and not become active after StartMonitorDevice.
TEST_F(WinFilterDriver, DeviceRWGives21WithoutTheControlDevice) {
    TFilterDriverSettings settings;
    settings.DriverInfo.DeviceName = OwnName("quorvane-absent-");
    const auto command = Command(settings);
    EXPECT_EQ(command->DevicePath(), "\\\\.\\" + settings.DriverInfo.DeviceName);

    std::vector<std::uint8_t> buffer(8, 0x5A);
    EXPECT_EQ(command->DeviceRW(buffer, 0x222004), 21u);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(8, 0x5A));
    EXPECT_FALSE(command->IsDeviceExist());
    EXPECT_EQ(command->SetMonitorData(buffer, 0x222004, 0x222008, 8, 8), 21u);
    command->StartMonitorDevice();
    EXPECT_FALSE(command->Active());

    // The driver's default name is no device of Wine's either.
    std::uint32_t error = 0;
    // When no device answers, OpenControlDevice returns null and sets error to kFileNotFound
    // rather than leaving it at 0.
    EXPECT_EQ(System->OpenControlDevice(System->ControlDevicePath("usbxflt00001"),
                                        TControlOpenMode::Synchronous, error),
              nullptr);
    EXPECT_EQ(error, filter_error::kFileNotFound);
}

TEST_F(WinFilterDriver, ControlDeviceNamesStayInTheDeviceNamespace) {
    for (const char* name : {"", ".", "..", "C:", "pipe\\x", "a/b", "..\\Windows"})
        EXPECT_EQ(System->ControlDevicePath(name), "") << name;
}

// In both open modes an exchange that fails must give neither success nor ERROR_IO_PENDING, so an
// overlapped exchange has finished by the time Exchange returns. In overlapped mode, once Cancel
// has run, a later exchange must give kOperationAborted instead of reaching the device.
TEST_F(WinFilterDriver, ExchangesGiveTheSystemsCodeAndStopOnceCancelled) {
    // A plain file stands in for a device that knows none of the codes.
    const std::filesystem::path file = Folder / "device";
    test::WriteFileText(file, "x");
    for (TControlOpenMode mode : {TControlOpenMode::Synchronous, TControlOpenMode::Overlapped}) {
        std::uint32_t error = 1;
        const auto device = System->OpenControlDevice(file.string(), mode, error);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(error, filter_error::kSuccess);
        std::vector<std::uint8_t> buffer(16, 1);
        // The same buffer serves as input and output of the exchange.
        const TControlResult result = device->Exchange(0x222004, buffer, buffer);
        EXPECT_NE(result.Code, filter_error::kSuccess);
        EXPECT_NE(result.Code, static_cast<std::uint32_t>(ERROR_IO_PENDING));
        EXPECT_EQ(result.BytesReturned, 0u);
        if (mode == TControlOpenMode::Overlapped) {
            device->Cancel();
            EXPECT_EQ(device->Exchange(0x222004, buffer, buffer).Code,
                      filter_error::kOperationAborted);
        }
    }
}

// CRLF line ends match a file written on Windows. devicelist has id1 and id3 but no id2, and
// usbdevicelist has an empty id3 before id4. The expected lists end at the first missing or empty
// id, so the later entries are never read. InfFileName and X32WHQL are absent from [DEVICE], so
// their values are the defaults.
TEST_F(WinFilterDriver, ReadsTheConfigIniListsAsWindowsDoes) {
    const std::filesystem::path ini = Folder / "config.ini";
    test::WriteFileText(ini, "[devicelist]\r\nid1=HID\\VID_845E&PID_0001\r\nid3=HID\\VID_0000&PID_0003\r\n"
                   "[usbdevicelist]\r\nid1=USB\\VID_1234&PID_0001\r\nid2=USB\\VID_1234&PID_0002\r\n"
                   "id3=\r\nid4=USB\\VID_1234&PID_0004\r\n"
                   "[DEVICE]\r\nServiceName=quorvtest\r\nDeviceName=quorvdev\r\nWHQL=1\r\n"
                   "UpperFilter=1\r\n");
    const auto command = Command(ReadFilterDriverSettings(ini));
    EXPECT_EQ(command->GetHIDDeviceList(), (std::vector<std::string>{"HID\\VID_845E&PID_0001"}));
    EXPECT_EQ(command->GetUSBDeviceList(),
              (std::vector<std::string>{"USB\\VID_1234&PID_0001", "USB\\VID_1234&PID_0002"}));
    const TDriverInfo& info = command->DriverInfo();
    EXPECT_EQ(info.ServiceName, "quorvtest");
    EXPECT_EQ(info.DeviceName, "quorvdev");
    EXPECT_EQ(info.InfFileName, "usbxflt00001.inf");
    EXPECT_EQ(info.WHQL, 1);
    EXPECT_EQ(info.X32WHQL, 0);
    EXPECT_EQ(info.UpperFilter, 1);
    EXPECT_EQ(command->DevicePath(), "\\\\.\\quorvdev");

    // The system's own profile functions read the same entries.
    for (const auto& [section, key, expected] :
         std::vector<std::tuple<const wchar_t*, const wchar_t*, std::wstring>>{
             {L"devicelist", L"id1", L"HID\\VID_845E&PID_0001"},
             {L"devicelist", L"id2", L""},
             {L"usbdevicelist", L"id3", L""},
             {L"DEVICE", L"ServiceName", L"quorvtest"}}) {
        wchar_t value[256] = {};
        // With an empty default, the system's reader gives "" both for the missing devicelist id2
        // and for the empty usbdevicelist id3. Those are exactly where the component's lists end.
        GetPrivateProfileStringW(section, key, L"", value, 256, ini.wstring().c_str());
        EXPECT_EQ(std::wstring(value), expected) << key;
    }

    // A missing file is no error: the settings come back with empty lists and a default
    // TDriverInfo.
    const auto defaults = Command(ReadFilterDriverSettings(Folder / "missing.ini"));
    EXPECT_TRUE(defaults->GetHIDDeviceList().empty());
    EXPECT_TRUE(defaults->GetUSBDeviceList().empty());
    EXPECT_EQ(defaults->DriverInfo(), TDriverInfo{});
}

// A hardware ID of one of the present HID devices (Wine has virtual ones).
std::optional<std::string> SomePresentHardwareId(FilterDriverSystem& system) {
    // A null device set, or devices that all lack hardware IDs, give nullopt; otherwise the result
    // is the first ID of the first device that has any.
    const auto devices = system.PresentHidSetupDevices();
    if (!devices)
        return std::nullopt;
    for (std::size_t i = 0; i < devices->Count(); ++i)
        if (const auto ids = devices->HardwareIds(i); !ids.empty())
            return ids.front();
    return std::nullopt;
}

TEST_F(WinFilterDriver, FindsThePresentHidDevicesByHardwareId) {
    const auto devices = System->PresentHidSetupDevices();
    ASSERT_NE(devices, nullptr);
    ASSERT_GT(devices->Count(), 0u) << "the system lists no HID devices";
    for (std::size_t i = 0; i < devices->Count(); ++i) {
        EXPECT_FALSE(devices->HardwareIds(i).empty()) << i;
        // A device without filters has empty, readable lists.
        EXPECT_TRUE(devices->Filters(i, TFilterPosition::Upper).has_value()) << i;
        EXPECT_TRUE(devices->Filters(i, TFilterPosition::Lower).has_value()) << i;
        EXPECT_TRUE(devices->DevNodeStatus(i).has_value()) << i;
    }
    // An index equal to Count is one past the end. DevNodeStatus gives nullopt and HardwareIds an
    // empty list there instead of failing.
    EXPECT_EQ(devices->DevNodeStatus(devices->Count()), std::nullopt);
    EXPECT_EQ(devices->HardwareIds(devices->Count()), std::vector<std::string>{});

    const std::optional<std::string> present = SomePresentHardwareId(*System);
    ASSERT_TRUE(present);
    const std::string id = *present;
    TFilterDriverSettings settings;
    // An ID that matches nothing comes first, then the present ID in lower case. IsHIDDeviceExist
    // must therefore go on past a miss and compare without regard to case.
    settings.HidDeviceList = {"HID\\VID_0000&PID_0000", Lower(id)};
    const auto command = Command(settings);
    EXPECT_TRUE(command->IsHIDDeviceExist());
    EXPECT_TRUE(command->ISHIDDeviceExist(Lower(id)));
    // The ID cut by one character must not match, so whole IDs are compared, not prefixes. An
    // empty list finds nothing.
    EXPECT_FALSE(command->ISHIDDeviceExist(id.substr(0, id.size() - 1)));
    EXPECT_FALSE(Command({})->IsHIDDeviceExist());
}

// The stored configuration of a service, as the service manager reports it.
struct TStoredService {
    DWORD Type = 0;
    DWORD Start = 0;
    DWORD ErrorControl = 0;
    std::wstring ImagePath;
    std::wstring DisplayName;
};

// The manager is opened with connect rights only, and the service with query-config rights only. A
// failed open or query gives nullopt, so a removed service reads as absent.
std::optional<TStoredService> StoredService(const std::string& name) {
    const SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (manager == nullptr)
        return std::nullopt;
    std::optional<TStoredService> stored;
    // Widening char by char keeps each byte as one code unit, so names are expected to be ASCII,
    // as OwnName's are.
    const std::wstring wide(name.begin(), name.end());
    if (const SC_HANDLE service = OpenServiceW(manager, wide.c_str(), SERVICE_QUERY_CONFIG)) {
        // The system writes the structure at the start of the buffer and its strings after it,
        // hence the alignment. A configuration larger than 8192 bytes makes the query fail, and
        // the result stays nullopt.
        alignas(QUERY_SERVICE_CONFIGW) BYTE bytes[8192];
        auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(bytes);
        DWORD needed = 0;
        if (QueryServiceConfigW(service, config, sizeof bytes, &needed))
            stored = TStoredService{config->dwServiceType, config->dwStartType,
                                    config->dwErrorControl,
                                    config->lpBinaryPathName ? config->lpBinaryPathName : L"",
                                    config->lpDisplayName ? config->lpDisplayName : L""};
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
    return stored;
}

// A service of the test's own, gone when the test ends, however it ends.
class OwnService {
public:
    // The reference to the system must outlive the object. In the tests it is the fixture's
    // *System.
    explicit OwnService(FilterDriverSystem& system) : system_(system) {}
    // The service is removed on every exit from the test, including a failed ASSERT that returns
    // early. RemoveService's result is ignored, so a service the test already removed is no error
    // here.
    ~OwnService() {
        if (const auto manager = system_.OpenServiceManager())
            manager->RemoveService(Name);
    }
    // Copying is deleted so that only one object removes a given service.
    OwnService(const OwnService&) = delete;
    OwnService& operator=(const OwnService&) = delete;

    const std::string Name = OwnName("QuorvaneFilterTest");

private:
    FilterDriverSystem& system_;
};

TEST_F(WinFilterDriver, EntersChangesAndDeletesAKernelService) {
    const OwnService own(*System);
    const auto manager = System->OpenServiceManager();
    ASSERT_NE(manager, nullptr);
    // Failing here means a service of this name already exists, which the test would otherwise
    // change and then delete.
    ASSERT_FALSE(manager->HasService(own.Name));

    const std::filesystem::path image = Folder / "first.sys";
    // first.sys is never written: creating the service does not need the image file to exist.
    // StoredService then shows a kernel driver with demand start and normal error control.
    ASSERT_EQ(manager->CreateKernelService(own.Name, {image, own.Name + "_Display"}),
              filter_error::kSuccess);
    EXPECT_TRUE(manager->HasService(own.Name));
    auto stored = StoredService(own.Name);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->Type, static_cast<DWORD>(SERVICE_KERNEL_DRIVER));
    EXPECT_EQ(stored->Start, static_cast<DWORD>(SERVICE_DEMAND_START));
    EXPECT_EQ(stored->ErrorControl, static_cast<DWORD>(SERVICE_ERROR_NORMAL));
    EXPECT_EQ(stored->ImagePath, image.wstring());
    EXPECT_EQ(stored->DisplayName, std::wstring(own.Name.begin(), own.Name.end()) + L"_Display");
    // Creating a second service under the same name gives kServiceExists.
    EXPECT_EQ(manager->CreateKernelService(own.Name, {image, "again"}),
              filter_error::kServiceExists);

    const std::filesystem::path changed = Folder / "second.sys";
    // The change replaces both the image path and the display name, as the query that follows
    // shows.
    EXPECT_EQ(manager->ChangeKernelService(own.Name, {changed, own.Name + "_DisplayChange"}),
              filter_error::kSuccess);
    stored = StoredService(own.Name);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->ImagePath, changed.wstring());
    EXPECT_EQ(stored->DisplayName,
              std::wstring(own.Name.begin(), own.Name.end()) + L"_DisplayChange");

    EXPECT_EQ(manager->RemoveService(own.Name), filter_error::kSuccess);
    EXPECT_FALSE(StoredService(own.Name).has_value());
    // A second removal may give either code, depending on whether the system still holds the
    // service marked for deletion.
    const std::uint32_t again = manager->RemoveService(own.Name);
    EXPECT_TRUE(again == filter_error::kServiceDoesNotExist ||
                again == filter_error::kServiceMarkedForDelete)
        << again;
    // Changing a service that no longer exists must fail.
    EXPECT_NE(manager->ChangeKernelService(own.Name, {changed, "x"}), filter_error::kSuccess);
}

// The lower filter lists of the present devices that carry `id`.
std::vector<std::vector<std::string>> LowerFiltersOf(FilterDriverSystem& system,
                                                     const std::string& id) {
    // There is one list per present device whose IDs contain id exactly, compared
    // case-sensitively. An unreadable list becomes {"(unreadable)"}, which cannot equal any
    // expected list. A null device set gives no lists.
    std::vector<std::vector<std::string>> lists;
    const auto devices = system.PresentHidSetupDevices();
    for (std::size_t i = 0; devices && i < devices->Count(); ++i) {
        const auto ids = devices->HardwareIds(i);
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
            lists.push_back(devices->Filters(i, TFilterPosition::Lower).value_or(
                std::vector<std::string>{"(unreadable)"}));
    }
    return lists;
}

TEST_F(WinFilterDriver, InstallsAndRemovesTheDriverByHandOnAPresentDevice) {
    // The test changes a real device's filters, so it runs only when QUORVANE_DISPOSABLE_SYSTEM is
    // set.
    if (std::getenv("QUORVANE_DISPOSABLE_SYSTEM") == nullptr)
        GTEST_SKIP() << "changes a device's filters: only on a system made for the test";
    const OwnService own(*System);
    const std::optional<std::string> present = SomePresentHardwareId(*System);
    ASSERT_TRUE(present);
    const std::string id = *present;
    const auto before = LowerFiltersOf(*System, id);
    // This guarantees at least one device carries the ID exactly, so the checks after install and
    // removal look at something.
    ASSERT_FALSE(before.empty());
    TFilterDriverSettings settings;
    // The lower-case ID means that the matching done by the install ignores case.
    settings.UsbDeviceList = {Lower(id)};
    settings.DriverInfo.ServiceName = own.Name;
    settings.DriverInfo.FileName = own.Name + ".sys";
    // The driver is placed under DRIVERX64 in the command's folder, which is where InstallerFolder
    // points on a 64-bit system, as the last test shows.
    std::filesystem::create_directories(Folder / "DRIVERX64");
    test::WriteFileText(Folder / "DRIVERX64" / settings.DriverInfo.FileName, "stand-in driver");
    const std::filesystem::path target = *System->DriverFolder() / settings.DriverInfo.FileName;
    const auto command = Command(settings);

    // Installing must copy the file byte for byte to the driver folder, and enter a service named
    // Name with display name Name_Display and image path target. The path is compared lower-cased.
    // Each matching device's lower filters must then hold exactly the service name.
    EXPECT_TRUE(command->HidInstallDriver(true));
    EXPECT_EQ(test::ReadFileBytes(target), test::ReadFileBytes(Folder / "DRIVERX64" /
                                                                settings.DriverInfo.FileName));
    const auto stored = StoredService(own.Name);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->DisplayName, std::wstring(own.Name.begin(), own.Name.end()) + L"_Display");
    EXPECT_EQ(Lower(std::filesystem::path(stored->ImagePath).string()), Lower(target.string()));
    for (const auto& filters : LowerFiltersOf(*System, id))
        EXPECT_EQ(filters, std::vector<std::string>{own.Name});

    // Uninstalling removes the service and empties the lower filters of each matching device.
    EXPECT_TRUE(command->HidInstallDriver(false));
    EXPECT_FALSE(StoredService(own.Name).has_value());
    for (const auto& filters : LowerFiltersOf(*System, id))
        EXPECT_EQ(filters, std::vector<std::string>{});
    // The driver file stays where it was copied to.
    EXPECT_TRUE(std::filesystem::exists(target));
    // OwnService removes only the service, so the copied driver file is deleted here.
    System->RemoveFile(target);
}

TEST_F(WinFilterDriver, CopiesAndDeletesFilesAndNamesTheDriverFolder) {
    const auto drivers = System->DriverFolder();
    ASSERT_TRUE(drivers.has_value());
    wchar_t system[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
    // Paths are compared lower-cased, since Windows paths ignore case.
    EXPECT_EQ(Lower(drivers->string()), Lower((std::filesystem::path(system) / "drivers").string()));
    EXPECT_TRUE(std::filesystem::is_directory(*drivers));

    test::WriteFileText(Folder / "a.sys", "driver");
    // Copying must overwrite an existing target: after a.sys changes to "newer", the second copy
    // succeeds and b.sys holds the new bytes.
    EXPECT_TRUE(System->CopyFileOver(Folder / "a.sys", Folder / "b.sys"));
    test::WriteFileText(Folder / "a.sys", "newer");
    EXPECT_TRUE(System->CopyFileOver(Folder / "a.sys", Folder / "b.sys"));
    EXPECT_EQ(test::ReadFileBytes(Folder / "b.sys"), test::ReadFileBytes(Folder / "a.sys"));
    EXPECT_TRUE(System->RemoveFile(Folder / "b.sys"));
    // RemoveFile succeeds once and reports false when the file is already gone. Copying from a
    // missing source fails.
    EXPECT_FALSE(System->RemoveFile(Folder / "b.sys"));
    EXPECT_FALSE(System->CopyFileOver(Folder / "missing.sys", Folder / "b.sys"));
}

TEST_F(WinFilterDriver, StartsTheInstallerToolInItsFolderAndWaitsForIt) {
    // The command interpreter stands in for the tool; the environment string
    // in its path is expanded by the start.
    const TInstallerRun run{"%SystemRoot%\\system32\\cmd.exe", "/c echo done> ran.txt",
                            Folder.path()};
    // The run uses the test folder as its working folder, so the relative ran.txt lands there. The
    // file existing right after the call shows the wait lasted until cmd had finished.
    EXPECT_TRUE(System->RunInstallerAndWait(run));
    EXPECT_TRUE(std::filesystem::exists(Folder / "ran.txt"));

    // A tool that does not exist gives false rather than hanging.
    EXPECT_FALSE(System->RunInstallerAndWait({Folder / "DIFxCmd.exe", "/i x.inf", Folder.path()}));
}

TEST_F(WinFilterDriver, A64BitProgramSeesA64BitSystem) {
    const TSystemFacts facts = System->SystemFacts();
    // The test binary must be a 64-bit build: a 32-bit build on a 64-bit system would run under
    // WOW64.
    EXPECT_FALSE(facts.Wow64Process);
    EXPECT_EQ(facts.NativeProcessorArchitecture, std::optional<std::uint16_t>(9));
    EXPECT_GE(facts.MajorVersion, 6u);
    EXPECT_TRUE(Is64BitSystem(facts));
    EXPECT_FALSE(IsWindowsXPx64(facts));
    // The empty last component leaves a trailing separator on the expected folder.
    EXPECT_EQ(InstallerFolder(Folder.path(), facts), Folder.path() / "DRIVERX64" / "");
}

} // namespace
} // namespace qv
