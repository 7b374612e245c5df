/*
 * Tests the filter-driver logic against FakeFilterDriverSystem, which records every change it is
 * asked to make as a line of text in Changes and every installer-tool launch in InstallerRuns. The
 * pure checks come first: architecture and version decisions, installer command lines, and the
 * state read from a device's filter lists. InstallFixture then runs
 * TuiSTDCommand::HidInstallDriver over the fake system, with one configured device id. The tests
 * compare the recorded lines to show which path was taken and where a failure stopped it.
 */
#include "device/FilterDriverInstall.h"
#include "device/uiSTDCommand.h"

#include "FakeFilterDriverSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::FakeSetupDevice;

const fs::path kProgramFolder = "/opt/quorvane";
const std::string kMouseId = "HID\\VID_3F0E&PID_0A51&Col01";

// Defaults describe version 10.0 with product type 1 and serverR2 0, so the short constants differ
// only in the WOW64 flag and the architecture value.
TSystemFacts Facts(bool wow64, std::optional<std::uint16_t> architecture,
                   std::uint32_t major = 10, std::uint32_t minor = 0,
                   std::uint8_t productType = 1, int serverR2 = 0) {
    return TSystemFacts{wow64, architecture, major, minor, productType, serverR2};
}

// Shared system descriptions named after their cases below; kXPx64 is the only one with version
// 5.2.
const TSystemFacts k32Bit = Facts(false, 0);
const TSystemFacts k64BitNative = Facts(false, 9);
const TSystemFacts k64BitWow64 = Facts(true, 9);
const TSystemFacts kXPx64 = Facts(true, 9, 5, 2);

// XP x64 needs version 5.2, product type 1 and serverR2 0 together on a 64-bit system: product
// type 3, serverR2 1, version 5.1 or an x86 system each turn it off. With no architecture value
// the system counts as neither kind.
TEST(FilterDriverSystemChecks, DecideFromTheNativeArchitectureAndVersion) {
    struct Case {
        const char* Name;
        TSystemFacts Facts;
        bool Is64;
        bool IsXPx64;
    };
    const Case cases[] = {
        {"x86", Facts(false, 0), false, false},
        {"x86 program under WOW64 on x64", Facts(true, 9), true, false},
        {"x64 program natively on x64", Facts(false, 9), true, false},
        {"Itanium, native", Facts(false, 6), true, false},
        {"Itanium, WOW64", Facts(true, 6), true, false},
        {"ARM64 is neither", Facts(false, 12), false, false},
        {"no native system information", Facts(true, std::nullopt), false, false},
        {"XP x64", Facts(true, 9, 5, 2, 1, 0), true, true},
        {"XP x64 seen by a 64-bit program", Facts(false, 9, 5, 2, 1, 0), true, true},
        {"Server 2003 x64", Facts(true, 9, 5, 2, 3, 0), true, false},
        {"Server 2003 R2 x64", Facts(true, 9, 5, 2, 1, 1), true, false},
        {"Server 2003 on x86", Facts(false, 0, 5, 2, 1, 0), false, false},
        {"XP 32-bit (5.1)", Facts(false, 0, 5, 1, 1, 0), false, false},
        {"Vista x64 (6.0)", Facts(true, 9, 6, 0, 1, 0), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Is64BitSystem(c.Facts), c.Is64) << c.Name;
        EXPECT_EQ(IsWindowsXPx64(c.Facts), c.IsXPx64) << c.Name;
    }
}

// Installs pass SILENT and FORCE, and uninstalls add DELETE_FILES; XP x64 gets the bare /i or /u
// with the inf name. Whether the program runs under WOW64 doesn't change the folder.
TEST(FilterDriverInstaller, CommandLinesAndFoldersPerSystem) {
    struct Case {
        const char* Name;
        TSystemFacts Facts;
        bool Install;
        const char* Folder;
        const char* Parameters;
    };
    const Case cases[] = {
        {"32-bit install", k32Bit, true, "DRIVERX86",
         "/i pkg.inf DRIVER_PACKAGE_SILENT DRIVER_PACKAGE_FORCE"},
        {"32-bit uninstall", k32Bit, false, "DRIVERX86",
         "/u pkg.inf DRIVER_PACKAGE_SILENT DRIVER_PACKAGE_FORCE DRIVER_PACKAGE_DELETE_FILES"},
        {"64-bit install, native program", k64BitNative, true, "DRIVERX64",
         "/i pkg.inf DRIVER_PACKAGE_SILENT DRIVER_PACKAGE_FORCE"},
        {"64-bit install, WOW64 program", k64BitWow64, true, "DRIVERX64",
         "/i pkg.inf DRIVER_PACKAGE_SILENT DRIVER_PACKAGE_FORCE"},
        {"64-bit uninstall", k64BitNative, false, "DRIVERX64",
         "/u pkg.inf DRIVER_PACKAGE_SILENT DRIVER_PACKAGE_FORCE DRIVER_PACKAGE_DELETE_FILES"},
        {"XP x64 install", kXPx64, true, "XP64", "/i pkg.inf"},
        {"XP x64 uninstall", kXPx64, false, "XP64", "/u pkg.inf"},
    };
    TDriverInfo info;
    info.InfFileName = "pkg.inf";
    for (const Case& c : cases) {
        const TInstallerRun run = InstallerRunFor(kProgramFolder, info, c.Facts, c.Install);
        // Appending "" gives the folder a trailing separator, which run.WorkingFolder must match
        // exactly.
        const fs::path folder = kProgramFolder / c.Folder / "";
        EXPECT_EQ(run.WorkingFolder, folder) << c.Name;
        EXPECT_EQ(run.Program, folder / "DIFxCmd.exe") << c.Name;
        EXPECT_EQ(run.Parameters, c.Parameters) << c.Name;
    }
}

// Expected holds four flags. The first is false only when the filter list can't be read; the
// others say whether the driver is installed, whether it is in trouble and whether it counts as
// signed.
TEST(FilterDriverState, InstalledTroubledAndSigned) {
    struct Case {
        const char* Name;
        FakeSetupDevice Device;
        std::int32_t UpperFilter;
        std::int32_t WHQL;
        std::int32_t X32WHQL;
        TSystemFacts Facts;
        TFilterState Expected;
    };
    using Names = std::vector<std::string>;
    const auto device = [](std::optional<Names> upper, std::optional<Names> lower,
                           std::optional<std::uint32_t> status) {
        return FakeSetupDevice{{kMouseId}, std::move(upper), std::move(lower), status, false};
    };
    // Names match without regard to case but must be whole. UpperFilter 1 looks in the upper list
    // and 2 behaves like 0. The problem bit matters only when the driver is installed. WHQL counts
    // on 64-bit, but on 32-bit it needs X32WHQL too.
    const Case cases[] = {
        {"lower filter installed", device(Names{}, Names{"kbdclass", "usbxflt00001"}, 0), 0, 0, 0,
         k32Bit, {true, true, false, false}},
        {"names compared without case", device(Names{}, Names{"USBXFLT00001"}, 0), 0, 0, 0,
         k32Bit, {true, true, false, false}},
        {"a longer name is another driver", device(Names{}, Names{"usbxflt000011"}, 0), 0, 0, 0,
         k32Bit, {true, false, false, false}},
        {"upper filter wanted, only a lower one there",
         device(Names{}, Names{"usbxflt00001"}, 0), 1, 0, 0, k32Bit, {true, false, false, false}},
        {"upper filter installed", device(Names{"usbxflt00001"}, Names{}, 0), 1, 0, 0, k32Bit,
         {true, true, false, false}},
        {"UpperFilter 2 means lower", device(Names{"usbxflt00001"}, Names{}, 0), 2, 0, 0, k32Bit,
         {true, false, false, false}},
        {"problem bit on an installed device", device(Names{}, Names{"usbxflt00001"}, 0x400), 0,
         0, 0, k32Bit, {true, true, true, false}},
        {"problem bit among others", device(Names{}, Names{"usbxflt00001"}, 0x180640A), 0, 0, 0,
         k32Bit, {true, true, true, false}},
        {"problem without the driver is no trouble", device(Names{}, Names{}, 0x400), 0, 0, 0,
         k32Bit, {true, false, false, false}},
        {"status unreadable", device(Names{}, Names{"usbxflt00001"}, std::nullopt), 0, 0, 0,
         k32Bit, {true, true, false, false}},
        {"filters unreadable", device(Names{}, std::nullopt, 0x400), 0, 0, 0, k32Bit,
         {false, false, false, false}},
        {"WHQL on 64-bit", device(Names{}, Names{}, 0), 0, 1, 0, k64BitNative,
         {true, false, false, true}},
        {"WHQL on 64-bit under WOW64", device(Names{}, Names{}, 0), 0, 1, 0, k64BitWow64,
         {true, false, false, true}},
        {"WHQL on 32-bit without X32WHQL", device(Names{}, Names{}, 0), 0, 1, 0, k32Bit,
         {true, false, false, false}},
        {"WHQL and X32WHQL on 32-bit", device(Names{}, Names{}, 0), 0, 1, 1, k32Bit,
         {true, false, false, true}},
        {"X32WHQL alone", device(Names{}, Names{}, 0), 0, 0, 1, k64BitNative,
         {true, false, false, false}},
    };
    for (const Case& c : cases) {
        test::FakeFilterDriverSystem system;
        system.Devices = {c.Device};
        TDriverInfo info;
        info.UpperFilter = c.UpperFilter;
        info.WHQL = c.WHQL;
        info.X32WHQL = c.X32WHQL;
        const auto devices = system.PresentHidSetupDevices();
        // The fake lists exactly one device, so index 0 is the case's device.
        EXPECT_EQ(FilterStateOf(*devices, 0, info, c.Facts), c.Expected) << c.Name;
    }
}

// A component on the fake system whose "usbdevicelist" names the mouse.
struct InstallFixture : ::testing::Test {
    // Fresh runs here and again at the start of each table case, so one case's arrangement never
    // leaks into the next.
    InstallFixture() { Fresh(); }
    // A 32-bit system with the mouse, and the default driver settings.
    void Fresh() {
        System = test::FakeFilterDriverSystem{};
        System.Facts = k32Bit;
        System.Devices = {FakeSetupDevice{{kMouseId, "HID\\VID_3F0E&PID_0A51"}}};
        Info = TDriverInfo{};
    }
    // The configured id is lower case while the device's id isn't, so every install run also
    // checks matching without case.
    bool Run(bool install) {
        TFilterDriverSettings settings;
        settings.UsbDeviceList = {"hid\\vid_3f0e&pid_0a51&col01"};
        settings.DriverInfo = Info;
        TuiSTDCommand command(TSTDCommandParts{System, settings, kProgramFolder, nullptr,
                                               TuiSTDCommand::TClock::time_point{}});
        return command.HidInstallDriver(install);
    }
    // Makes device 0 look installed: its lower list holds the driver after another filter, the
    // service exists, and the device status is the one given.
    void Installed(std::optional<std::uint32_t> status = 0) {
        System.Devices[0].LowerFilters = {{"kbdfilter", "usbxflt00001"}};
        System.Devices[0].Status = status;
        System.Services = {"usbxflt00001"};
    }

    test::FakeFilterDriverSystem System;
    TDriverInfo Info;
};

using Changes = std::vector<std::string>;
// Expected change lines: the old target file is removed, the 32-bit package file is copied over
// it, and a new service is created.
const std::string kTarget = "C:/Windows/System32/Drivers/usbxflt00001.sys";
const std::string kRemoveTarget = "remove " + kTarget;
const std::string kCopy32 = "copy /opt/quorvane/DRIVERX86/usbxflt00001.sys -> " + kTarget;
const std::string kCreate = "create service usbxflt00001 usbxflt00001_Display " + kTarget;

// Manual installs run in one order: remove, copy, create or change the service, write the filter
// list, restart device 0. Only the chosen list is replaced by the driver alone; the other list is
// kept as it was, and the installer tool is never run.
TEST_F(InstallFixture, ManualInstallCopiesEntersTheServiceAndReplacesTheFilters) {
    struct Case {
        const char* Name;
        TSystemFacts Facts;
        std::int32_t UpperFilter;
        bool ServiceExists;
        Changes Expected;
    };
    const std::string change = "change service usbxflt00001 usbxflt00001_DisplayChange " + kTarget;
    const std::string copy64 = "copy /opt/quorvane/DRIVERX64/usbxflt00001.sys -> " + kTarget;
    const Case cases[] = {
        {"32-bit, lower filter", k32Bit, 0, false,
         {kRemoveTarget, kCopy32, kCreate, "filters 0 lower = usbxflt00001", "restart 0"}},
        {"64-bit without WHQL", k64BitNative, 0, false,
         {kRemoveTarget, copy64, kCreate, "filters 0 lower = usbxflt00001", "restart 0"}},
        {"upper filter", k32Bit, 1, false,
         {kRemoveTarget, kCopy32, kCreate, "filters 0 upper = usbxflt00001", "restart 0"}},
        {"service already there", k32Bit, 0, true,
         {kRemoveTarget, kCopy32, change, "filters 0 lower = usbxflt00001", "restart 0"}},
    };
    for (const Case& c : cases) {
        System = test::FakeFilterDriverSystem{};
        // The existing filters on both lists let the test see which list gets replaced and which
        // is left alone.
        System.Devices = {FakeSetupDevice{{kMouseId}, {{"keepme"}}, {{"otherflt", "kbdfilter"}}}};
        System.Facts = c.Facts;
        if (c.ServiceExists)
            System.Services = {"usbxflt00001"};
        Info.UpperFilter = c.UpperFilter;
        EXPECT_TRUE(Run(true)) << c.Name;
        EXPECT_EQ(System.Changes, c.Expected) << c.Name;
        EXPECT_TRUE(System.InstallerRuns.empty()) << c.Name;
        const FakeSetupDevice& device = System.Devices[0];
        const std::vector<std::string> only{"usbxflt00001"};
        const std::vector<std::string> upperBefore{"keepme"};
        const std::vector<std::string> lowerBefore{"otherflt", "kbdfilter"};
        EXPECT_EQ(*device.UpperFilters, c.UpperFilter == 1 ? only : upperBefore) << c.Name;
        EXPECT_EQ(*device.LowerFilters, c.UpperFilter == 1 ? lowerBefore : only) << c.Name;
    }
}

TEST_F(InstallFixture, AnInstalledDeviceWithoutProblemIsLeftAlone) {
    Installed(0);
    EXPECT_TRUE(Run(true));
    // An installed driver with a clear status needs no step at all.
    EXPECT_EQ(System.Changes, Changes{});
}

TEST_F(InstallFixture, AnInstalledDeviceWithAProblemIsInstalledAgain) {
    Installed(0x400);
    EXPECT_TRUE(Run(true));
    // The service already exists here, so it is changed rather than created.
    EXPECT_EQ(System.Changes,
              (Changes{kRemoveTarget, kCopy32,
                       "change service usbxflt00001 usbxflt00001_DisplayChange " + kTarget,
                       "filters 0 lower = usbxflt00001", "restart 0"}));
}

TEST_F(InstallFixture, ThirtyTwoBitWithoutX32WHQLInstallsByHand) {
    Info.WHQL = 1;
    Info.X32WHQL = 0;
    EXPECT_TRUE(Run(true));
    EXPECT_TRUE(System.InstallerRuns.empty());
    // WHQL without X32WHQL on 32-bit still goes the manual way: the second change is the 32-bit
    // copy.
    EXPECT_EQ(System.Changes.at(1), kCopy32);
}

// Signed packages go only through DIFxCmd.exe in the folder chosen for the system; the single
// change is the tool's own run line. Removal goes the same way when the driver is installed.
TEST_F(InstallFixture, SignedPackagesGoThroughTheInstallerTool) {
    struct Case {
        const char* Name;
        TSystemFacts Facts;
        std::int32_t X32WHQL;
        bool Install;
        bool Installed;
        TInstallerRun Expected;
    };
    const auto run = [](const char* folder, const char* parameters) {
        const fs::path path = kProgramFolder / folder / "";
        return TInstallerRun{path / "DIFxCmd.exe", parameters, path};
    };
    const char* installFlags = "/i usbxflt00001.inf DRIVER_PACKAGE_SILENT DRIVER_PACKAGE_FORCE";
    const Case cases[] = {
        {"64-bit, native program", k64BitNative, 0, true, false, run("DRIVERX64", installFlags)},
        {"64-bit, WOW64 program", k64BitWow64, 0, true, false, run("DRIVERX64", installFlags)},
        {"32-bit with X32WHQL", k32Bit, 1, true, false, run("DRIVERX86", installFlags)},
        {"XP x64", kXPx64, 0, true, false, run("XP64", "/i usbxflt00001.inf")},
        {"64-bit removal", k64BitNative, 0, false, true,
         run("DRIVERX64", "/u usbxflt00001.inf DRIVER_PACKAGE_SILENT DRIVER_PACKAGE_FORCE "
                          "DRIVER_PACKAGE_DELETE_FILES")},
    };
    for (const Case& c : cases) {
        System = test::FakeFilterDriverSystem{};
        System.Devices = {FakeSetupDevice{{kMouseId}}};
        if (c.Installed)
            Installed();
        System.Facts = c.Facts;
        Info.WHQL = 1;
        Info.X32WHQL = c.X32WHQL;
        EXPECT_TRUE(Run(c.Install)) << c.Name;
        EXPECT_EQ(System.InstallerRuns, (std::vector<TInstallerRun>{c.Expected})) << c.Name;
        EXPECT_EQ(System.Changes.size(), 1u) << c.Name << ": nothing but the tool";
    }
}

// Each step's failure returns false, and the log ends at the step that failed. Listing, the driver
// folder and the file name are all checked before any change; a filter write that fails is still
// followed by the restart line.
TEST_F(InstallFixture, EachFailedInstallStepGivesFalseAndStopsThere) {
    struct Case {
        const char* Name;
        std::function<void(InstallFixture&)> Arrange;
        Changes Expected;
    };
    const std::string filters = "filters 0 lower = usbxflt00001";
    const Case cases[] = {
        {"devices cannot be listed", [](InstallFixture& f) { f.System.ListingFails = true; }, {}},
        {"no driver folder", [](InstallFixture& f) { f.System.Drivers.reset(); }, {}},
        {"file name climbing out", [](InstallFixture& f) { f.Info.FileName = "..\\evil.sys"; }, {}},
        {"file name with a folder", [](InstallFixture& f) { f.Info.FileName = "sub/evil.sys"; },
         {}},
        {"empty file name", [](InstallFixture& f) { f.Info.FileName.clear(); }, {}},
        {"copy fails", [](InstallFixture& f) { f.System.CopyFails = true; },
         {kRemoveTarget, kCopy32}},
        {"service manager refuses", [](InstallFixture& f) { f.System.ManagerFails = true; },
         {kRemoveTarget, kCopy32}},
        {"service cannot be created",
         [](InstallFixture& f) { f.System.CreateResult = filter_error::kAccessDenied; },
         {kRemoveTarget, kCopy32, kCreate}},
        {"service cannot be changed",
         [](InstallFixture& f) {
             f.System.Services = {"usbxflt00001"};
             f.System.ChangeResult = filter_error::kAccessDenied;
         },
         {kRemoveTarget, kCopy32,
          "change service usbxflt00001 usbxflt00001_DisplayChange " + kTarget}},
        {"filter list cannot be written",
         [](InstallFixture& f) { f.System.Devices[0].SetFiltersFails = true; },
         {kRemoveTarget, kCopy32, kCreate, filters, "restart 0"}},
        {"installer tool cannot be started",
         [](InstallFixture& f) {
             f.Info.WHQL = 1;
             f.System.Facts = k64BitNative;
             f.System.InstallerFails = true;
         },
         {"run /i usbxflt00001.inf DRIVER_PACKAGE_SILENT DRIVER_PACKAGE_FORCE"}},
    };
    for (const Case& c : cases) {
        Fresh();
        c.Arrange(*this);
        EXPECT_FALSE(Run(true)) << c.Name;
        EXPECT_EQ(System.Changes, c.Expected) << c.Name;
    }
}

// A create that finds the service already there counts as success, and the filter list is still
// written.
TEST_F(InstallFixture, AServiceCreatedMeanwhileCountsAsEntered) {
    System.CreateResult = filter_error::kServiceExists;
    EXPECT_TRUE(Run(true));
    EXPECT_EQ(*System.Devices[0].LowerFilters, std::vector<std::string>{"usbxflt00001"});
}

// Removing by hand deletes the service, empties the chosen filter list and restarts the device. A
// service that is already gone or marked for deletion still counts as removed, and a device
// without the driver gives true with no changes.
TEST_F(InstallFixture, UninstallByHand) {
    struct Case {
        const char* Name;
        std::function<void(InstallFixture&)> Arrange;
        bool Result;
        Changes Expected;
    };
    const std::string removeService = "delete service usbxflt00001";
    const Case cases[] = {
        {"installed", [](InstallFixture& f) { f.Installed(); }, true,
         {removeService, "filters 0 lower =", "restart 0"}},
        {"upper filter installed",
         [](InstallFixture& f) {
             f.Info.UpperFilter = 1;
             f.System.Devices[0].UpperFilters = {{"usbxflt00001"}};
         },
         true, {removeService, "filters 0 upper =", "restart 0"}},
        {"service already gone (second device)",
         [](InstallFixture& f) {
             f.Installed();
             f.System.DeleteResult = filter_error::kServiceDoesNotExist;
         },
         true, {removeService, "filters 0 lower =", "restart 0"}},
        {"service marked for deletion",
         [](InstallFixture& f) {
             f.Installed();
             f.System.DeleteResult = filter_error::kServiceMarkedForDelete;
         },
         true, {removeService, "filters 0 lower =", "restart 0"}},
        {"not installed", [](InstallFixture&) {}, true, {}},
        {"service manager refuses",
         [](InstallFixture& f) {
             f.Installed();
             f.System.ManagerFails = true;
         },
         false, {}},
        {"service cannot be deleted",
         [](InstallFixture& f) {
             f.Installed();
             f.System.DeleteResult = filter_error::kAccessDenied;
         },
         false, {removeService}},
        {"filter list cannot be written",
         [](InstallFixture& f) {
             f.Installed();
             f.System.Devices[0].SetFiltersFails = true;
         },
         false, {removeService, "filters 0 lower =", "restart 0"}},
        {"filter list cannot be read",
         [](InstallFixture& f) { f.System.Devices[0].LowerFilters.reset(); }, false, {}},
        {"devices cannot be listed", [](InstallFixture& f) { f.System.ListingFails = true; },
         false, {}},
    };
    for (const Case& c : cases) {
        Fresh();
        c.Arrange(*this);
        EXPECT_EQ(Run(false), c.Result) << c.Name;
        EXPECT_EQ(System.Changes, c.Expected) << c.Name;
        EXPECT_TRUE(System.InstallerRuns.empty()) << c.Name;
    }
}

// Only devices whose hardware-id list holds the configured id as a whole match, in any position:
// device 2 matches through its second id. A longer or shorter id doesn't match, and each matching
// device is restarted once under its own index.
TEST_F(InstallFixture, EveryConfiguredDeviceIsTreatedInTurnAndNoOther) {
    System.Devices = {FakeSetupDevice{{"HID\\VID_1111&PID_2222"}}, FakeSetupDevice{{kMouseId}},
                      FakeSetupDevice{{"HID\\VID_3F0E&PID_0A51&Col01&extra", kMouseId}},
                      FakeSetupDevice{{"HID\\VID_3F0E&PID_0A51&Col0"}}};
    EXPECT_TRUE(Run(true));
    EXPECT_EQ(System.Devices[0].LowerFilters, std::vector<std::string>{});
    EXPECT_EQ(System.Devices[1].LowerFilters, std::vector<std::string>{"usbxflt00001"});
    EXPECT_EQ(System.Devices[2].LowerFilters, std::vector<std::string>{"usbxflt00001"});
    EXPECT_EQ(System.Devices[3].LowerFilters, std::vector<std::string>{});
    EXPECT_EQ(std::count(System.Changes.begin(), System.Changes.end(), "restart 1"), 1);
    EXPECT_EQ(std::count(System.Changes.begin(), System.Changes.end(), "restart 2"), 1);
}

} // namespace
} // namespace qv
