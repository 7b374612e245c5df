// The filter-driver component on Linux: present devices from a stand-in
// sysfs, the control device under a stand-in /dev (and the real /dev/null),
// and an install that fails without changing anything.
#include "platform/linux/LinuxFilterDriverSystem.h"

#include "device/FilterDriverInstall.h"
#include "device/uiSTDCommand.h"

#include "FakeSysfs.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <set>
#include <vector>

namespace qv {
namespace {

namespace fs = std::filesystem;

// A composite node, hidraw3, whose descriptor file gives it two collections.
const FakeNode kMouseNode{"hidraw3", "0003:00003F0E:00000A51", "0102", " 2", "00",
                          "virtual-mouse.bin"};
// The hardware ID the sysfs layer gives the second collection of kMouseNode, as HidrawSysfsTest
// expects for hidraw3#col02.
const std::string kVendorCollectionId = "HID\\VID_3F0E&PID_0A51&MI_00&Col02";

// Each entry is recorded as its path plus its size, with 0 for anything not a regular file, so
// comparing two snapshots catches any file created, removed or resized.
std::set<std::string> TreeOf(const fs::path& root) {
    std::set<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        entries.insert(entry.path().string() + " " +
                       std::to_string(entry.is_regular_file() ? fs::file_size(entry.path()) : 0));
    return entries;
}

// A component on the Linux layer with the virtual mouse in a stand-in sysfs.
struct LinuxFixture : ::testing::Test {
    // The node is added before any test body runs, so every fixture test sees it.
    LinuxFixture() : System(Dev.path(), Sys.path()) { AddNode(Sys.path(), kMouseNode); }
    // Builds a fresh command on each call, so settings changed afterwards need another Make.
    std::unique_ptr<TuiSTDCommand> Make(TFilterDriverSettings settings) {
        return std::make_unique<TuiSTDCommand>(TSTDCommandParts{
            System, std::move(settings), Dev.path(), nullptr, TuiSTDCommand::TClock::now()});
    }

    test::TempDir Dev;
    test::TempDir Sys;
    // Declared after Dev and Sys, so both folders exist when the constructor passes their paths to
    // System.
    LinuxFilterDriverSystem System;
};

TEST_F(LinuxFixture, PresenceTestsUseTheTransportsHardwareIds) {
    TFilterDriverSettings settings;
    // The listed ID is lower case yet still matches, so the comparison ignores case.
    settings.HidDeviceList = {"hid\\vid_3f0e&pid_0a51&mi_00&col02"};
    auto command = Make(settings);
    EXPECT_TRUE(command->IsHIDDeviceExist());
    EXPECT_TRUE(command->ISHIDDeviceExist(kVendorCollectionId));
    EXPECT_TRUE(command->ISHIDDeviceExist("HID_DEVICE_UP:FFA0_U:0001"));
    // The ID without its Col part is not one of the node's IDs, so matching is exact and not by
    // prefix.
    EXPECT_FALSE(command->ISHIDDeviceExist("HID\\VID_3F0E&PID_0A51&MI_00"));
    settings.HidDeviceList = {"HID\\VID_3F0E&PID_0A51&MI_00&Col03"};
    EXPECT_FALSE(Make(settings)->IsHIDDeviceExist());
}

TEST_F(LinuxFixture, InstallAndUninstallFailAndChangeNothing) {
    TFilterDriverSettings settings;
    settings.UsbDeviceList = {kVendorCollectionId};
    const auto before = TreeOf(Sys.path());
    // Every combination of the WHQL values and both arguments to HidInstallDriver must fail.
    for (const std::int32_t whql : {0, 1}) {
        settings.DriverInfo.WHQL = whql;
        settings.DriverInfo.X32WHQL = whql;
        auto command = Make(settings);
        EXPECT_FALSE(command->HidInstallDriver(true)) << "WHQL " << whql;
        EXPECT_FALSE(command->HidInstallDriver(false)) << "WHQL " << whql;
    }
    EXPECT_EQ(TreeOf(Sys.path()), before);
    EXPECT_TRUE(fs::is_empty(Dev.path()));
    EXPECT_EQ(System.OpenServiceManager(), nullptr);
    EXPECT_EQ(System.DriverFolder(), std::nullopt);
    EXPECT_FALSE(System.RunInstallerAndWait(TInstallerRun{"/bin/true", "", "/"}));
}

TEST_F(LinuxFixture, TheControlDeviceIsOneEntryOfDev) {
    EXPECT_EQ(System.ControlDevicePath("usbxflt00001"), (Dev.path() / "usbxflt00001").string());
    // Any name that is empty, a dot entry or contains a slash gives "", so the path never leaves
    // the /dev folder.
    for (const char* name : {"", ".", "..", "../etc/passwd", "a/b"})
        EXPECT_EQ(System.ControlDevicePath(name), "") << name;
    // A default-constructed system looks in the real /dev.
    EXPECT_EQ(LinuxFilterDriverSystem().ControlDevicePath("null"), "/dev/null");
}

TEST_F(LinuxFixture, OnlyCharacterDevicesOpen) {
    test::WriteFileText(Dev.path() / "file", "not a device");
    ASSERT_EQ(::mkfifo((Dev.path() / "fifo").c_str(), 0600), 0);
    struct Case {
        std::string Path;
        bool Opens;
        std::uint32_t Error;
    };
    const Case cases[] = {
        {(Dev.path() / "missing").string(), false, filter_error::kFileNotFound},
        {(Dev.path() / "file").string(), false, filter_error::kFileNotFound},
        {(Dev.path() / "fifo").string(), false, filter_error::kFileNotFound},
        {"", false, filter_error::kFileNotFound},
        {"/dev/null", true, filter_error::kSuccess},
    };
    for (const Case& c : cases) {
        for (const TControlOpenMode mode :
             {TControlOpenMode::Synchronous, TControlOpenMode::Overlapped}) {
            // Preset to a value no case expects, so each case proves the error is written, success
            // included.
            std::uint32_t error = 12345;
            const auto device = System.OpenControlDevice(c.Path, mode, error);
            EXPECT_EQ(device != nullptr, c.Opens) << c.Path;
            EXPECT_EQ(error, c.Error) << c.Path;
        }
    }
}

TEST(LinuxFilterDriverSystem, DeviceRWAndIsDeviceExistOpenDevName) {
    LinuxFilterDriverSystem system;
    TFilterDriverSettings settings;
    settings.DriverInfo.DeviceName = "null";
    TuiSTDCommand command(TSTDCommandParts{system, settings, "/", nullptr, {}});
    std::vector<std::uint8_t> buffer(4, 1);
    EXPECT_TRUE(command.IsDeviceExist());
    // DeviceName "null" resolves under the real /dev, so the device exists but refuses the control
    // code.
    EXPECT_EQ(command.DeviceRW(buffer, 0x222004), filter_error::kInvalidFunction)
        << "/dev/null knows no control codes";

    settings.DriverInfo.DeviceName = "quorvane-no-such-driver";
    TuiSTDCommand missing(TSTDCommandParts{system, settings, "/", nullptr, {}});
    EXPECT_FALSE(missing.IsDeviceExist());
    EXPECT_EQ(missing.DeviceRW(buffer, 0x222004), 21u);
}

TEST(LinuxFilterDriverSystem, ACancelledOverlappedExchangeEndsAborted) {
    LinuxFilterDriverSystem system;
    std::uint32_t error = 0;
    const auto device = system.OpenControlDevice("/dev/null", TControlOpenMode::Overlapped, error);
    ASSERT_NE(device, nullptr);
    device->Cancel();
    std::vector<std::uint8_t> buffer(8);
    // Looped twice to show a cancelled device stays cancelled: each later exchange also ends
    // aborted.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(device->Exchange(0x222008, buffer, buffer).Code, filter_error::kOperationAborted);
}

TEST(LinuxFilterDriverSystem, SystemFactsTellNoWindows) {
    struct Case {
        const char* Machine;
        std::optional<std::uint16_t> Architecture;
    };
    const Case cases[] = {{"x86_64", 9}, {"i686", 0}, {"i386", 0}, {"ia64", 6},
                          {"aarch64", 12}, {"riscv64", std::nullopt}, {"i68", std::nullopt}};
    // Machine strings must match exactly; an unknown architecture and the near miss "i68" give
    // nullopt.
    for (const Case& c : cases)
        EXPECT_EQ(ProcessorArchitectureOf(c.Machine), c.Architecture) << c.Machine;
    const TSystemFacts facts = LinuxFilterDriverSystem().SystemFacts();
    EXPECT_FALSE(facts.Wow64Process);
    EXPECT_FALSE(IsWindowsXPx64(facts));
}

TEST(LinuxFilterDriverSystem, ErrnoValuesMapOntoSystemCodes) {
    const std::pair<int, std::uint32_t> cases[] = {
        {0, 0}, {ENOENT, 2}, {EACCES, 5}, {EPERM, 5}, {ENOTTY, 1},
        {ENODEV, 1167}, {ECANCELED, 995}, {EIO, 31},
    };
    // 0 stays 0, and EACCES and EPERM share one code.
    for (const auto& [error, code] : cases)
        EXPECT_EQ(FilterErrorFromErrno(error), code) << error;
}

} // namespace
} // namespace qv
