/*
 * Tests TuiSTDCommand against a fake driver system and a fake device monitor. The areas covered
 * are the configured hardware-ID lists and presence checks, the control device path, synchronous
 * buffer exchanges, stored initialisation data, and the monitoring start that device events
 * schedule. Each test builds commands through the fixture, which gives each one a fresh fake
 * monitor and records its arrival and removal callbacks in Log. The fake system records every
 * open, exchange and live handle, so tests assert on side effects as well as on return values.
 * Times are passed to Dispatch and NextTimeout as offsets from kCreated, so timer behaviour is
 * checked without waiting.
 */
#include "device/uiSTDCommand.h"

#include "FakeDeviceMonitor.h"
#include "FakeFilterDriverSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

using namespace std::chrono_literals;
using TimePoint = TuiSTDCommand::TClock::time_point;
using Ids = std::vector<std::string>;

// Creation instant given to every command; every later time in these tests is written as an offset
// from it.
const TimePoint kCreated = TimePoint{} + 1000h;

struct CommandFixture : ::testing::Test {
    // Each call makes a new fake monitor and hands it to the command inside a unique_ptr, keeping
    // only a raw pointer in Monitor. That pointer stays valid only while that command lives, and
    // the next Make replaces it.
    std::unique_ptr<TuiSTDCommand> Make(TFilterDriverSettings settings = {}) {
        Monitor = new test::FakeDeviceMonitor;
        auto command = std::make_unique<TuiSTDCommand>(
            TSTDCommandParts{System, std::move(settings), "/opt/quorvane",
                             std::unique_ptr<DeviceMonitor>(Monitor), kCreated});
        // Both callbacks append to Log, so a test can check the order and number of arrival and
        // removal notifications.
        command->OnDeviceArrialEvent = [this](TuiSTDCommand&) { Log.push_back("arrival"); };
        command->OnDeviceRemovalEvent = [this](TuiSTDCommand&) { Log.push_back("removal"); };
        return command;
    }
    // System is shared by every command the fixture makes, so this count accumulates over all of
    // them within one test.
    int Opens(TControlOpenMode mode) {
        const auto& opens = System.Driver->Opens;
        return static_cast<int>(std::count(opens.begin(), opens.end(), mode));
    }

    test::FakeFilterDriverSystem System;
    // Used to push device changes and read the descriptor of the monitor that the latest command
    // owns.
    test::FakeDeviceMonitor* Monitor = nullptr;
    std::vector<std::string> Log;
};

// Matching ignores case but compares whole IDs: a prefix does not match in either direction, and
// one matching ID among several is enough.
TEST_F(CommandFixture, ListTestsCompareWholeIdsWithoutCaseAndSortTheList) {
    TFilterDriverSettings settings;
    settings.HidDeviceList = {"HID\\VID_B&PID_2", "hid\\vid_a&pid_1", "HID\\VID_C&PID_3"};
    settings.UsbDeviceList = {"USB\\VID_Z", "usb\\vid_y"};
    auto command = Make(settings);
    struct Case {
        const char* Name;
        Ids Given;
        bool Hid;
        bool Usb;
    };
    const Case cases[] = {
        {"exact", {"HID\\VID_B&PID_2"}, true, false},
        {"other case", {"HID\\VID_A&PID_1"}, true, false},
        {"a later ID of the device", {"HID\\VID_X", "hid\\vid_c&pid_3"}, true, false},
        {"a prefix of an entry", {"HID\\VID_B&PID"}, false, false},
        {"an entry is a prefix of the ID", {"HID\\VID_B&PID_2&REV_0001"}, false, false},
        {"none", {}, false, false},
        {"usb list", {"USB\\VID_Y"}, false, true},
    };
    // Every case is checked against both lists, so an HID ID must not match the USB list and a USB
    // ID must not match the HID list.
    for (const Case& c : cases) {
        EXPECT_EQ(command->HardwareIdsInConfigHidList(c.Given), c.Hid) << c.Name;
        EXPECT_EQ(command->HardwareIdsInConfigUsbList(c.Given), c.Usb) << c.Name;
    }
    // The lowercase entry sorts first because ordering ignores case: vid_a comes before VID_B,
    // which comes before VID_C.
    EXPECT_EQ(command->GetHIDDeviceList(),
              (Ids{"hid\\vid_a&pid_1", "HID\\VID_B&PID_2", "HID\\VID_C&PID_3"}));
    EXPECT_EQ(command->GetUSBDeviceList(), (Ids{"usb\\vid_y", "USB\\VID_Z"}));
}

// IsHIDDeviceExist looks for a present device with a hardware ID equal, ignoring case, to a
// configured HID entry. ISHIDDeviceExist does the same for one ID given by the caller.
TEST_F(CommandFixture, PresenceTests) {
    // Each fake device reports two hardware IDs. The lowercase configured entry below must match
    // the second ID of the second device.
    System.Devices = {test::FakeSetupDevice{{"HID\\VID_1111&PID_2222&Col01", "HID\\VID_1111&PID_2222"}},
                      test::FakeSetupDevice{{"HID\\VID_3F0E&PID_0A51&REV_0100", "HID\\VID_3F0E&PID_0A51"}}};
    struct Case {
        const char* Name;
        Ids DeviceList;
        bool Present;
    };
    const Case configured[] = {
        {"empty list", {}, false},
        {"second device, shorter ID", {"hid\\vid_3f0e&pid_0a51"}, true},
        {"prefix only", {"HID\\VID_3F0E"}, false},
        {"absent device", {"HID\\VID_9999&PID_9999"}, false},
    };
    // A new command is made for each case because the configured list comes from the settings
    // given at construction.
    for (const Case& c : configured) {
        TFilterDriverSettings settings;
        settings.HidDeviceList = c.DeviceList;
        EXPECT_EQ(Make(settings)->IsHIDDeviceExist(), c.Present) << c.Name;
    }
    struct VidPidCase {
        const char* VidPid;
        bool Present;
    };
    // The COL01 case matches the first device's first ID only because case is ignored. A truncated
    // ID and the empty string find nothing.
    const VidPidCase asked[] = {
        {"hid\\vid_3f0e&pid_0a51", true},
        {"HID\\VID_1111&PID_2222&COL01", true},
        {"hid\\vid_3f0e&pid_0a5", false},
        {"HID\\VID_3F0E", false},
        {"", false},
    };
    auto command = Make();
    for (const VidPidCase& c : asked)
        EXPECT_EQ(command->ISHIDDeviceExist(c.VidPid), c.Present) << c.VidPid;
    // When the fake's device listing fails, the query answers false rather than reporting an
    // error.
    System.ListingFails = true;
    EXPECT_FALSE(command->ISHIDDeviceExist("hid\\vid_3f0e&pid_0a51"));
}

// A single query also leaves the stored HID list sorted, which the getter then shows.
TEST_F(CommandFixture, ISHIDDeviceExistSortsTheDeviceList) {
    TFilterDriverSettings settings;
    settings.HidDeviceList = {"b", "A", "c"};
    auto command = Make(settings);
    command->ISHIDDeviceExist("x");
    EXPECT_EQ(command->GetHIDDeviceList(), (Ids{"A", "b", "c"}));
}

// The path is the Windows device-namespace prefix followed by DriverInfo.DeviceName. With default
// settings, a built-in name is used.
TEST_F(CommandFixture, TheControlDeviceIsNamedByDeviceName) {
    TFilterDriverSettings settings;
    settings.DriverInfo.DeviceName = "myflt";
    auto command = Make(settings);
    EXPECT_EQ(command->DevicePath(), "\\\\.\\myflt");
    EXPECT_EQ(Make()->DevicePath(), "\\\\.\\usbxflt00001");
}

// DeviceRW opens the control device synchronously and sends the buffer with the given code. It
// then copies the answer over the start of the buffer and closes the handle. A two-byte answer
// overwrites only two bytes, so {1, 2, 3} becomes {9, 8, 3}.
TEST_F(CommandFixture, DeviceRWExchangesOneBufferSynchronously) {
    auto command = Make();
    System.Driver->SyncResult = 0;
    System.Driver->SyncAnswer = {9, 8};
    std::vector<std::uint8_t> buffer{1, 2, 3};
    EXPECT_EQ(command->DeviceRW(buffer, 0x222004), 0u);
    EXPECT_EQ(buffer, (std::vector<std::uint8_t>{9, 8, 3}));
    ASSERT_EQ(System.Driver->SyncExchanges.size(), 1u);
    EXPECT_EQ(System.Driver->SyncExchanges[0].Code, 0x222004u);
    EXPECT_EQ(System.Driver->SyncExchanges[0].Sent, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(System.OpenedPaths, Ids{"\\\\.\\usbxflt00001"});
    EXPECT_EQ(Opens(TControlOpenMode::Synchronous), 1);
    EXPECT_EQ(System.Driver->LiveHandles, 0) << "the handle is closed after the exchange";

    // A non-zero driver result is returned as it is. When opening fails, no exchange is attempted,
    // so the exchange count stays at two.
    System.Driver->SyncResult = 1;
    EXPECT_EQ(command->DeviceRW(buffer, 7), 1u) << "the driver's error code";
    System.Driver->Present = false;
    System.Driver->OpenError = 2;
    EXPECT_EQ(command->DeviceRW(buffer, 7), 21u) << "cannot be opened";
    EXPECT_EQ(System.Driver->SyncExchanges.size(), 2u);
}

// Only opens and closes the device; no data is exchanged and no handle is left open.
TEST_F(CommandFixture, IsDeviceExistOpensAndClosesTheControlDevice) {
    auto command = Make();
    EXPECT_TRUE(command->IsDeviceExist());
    EXPECT_EQ(System.Driver->LiveHandles, 0);
    System.Driver->Present = false;
    EXPECT_FALSE(command->IsDeviceExist());
    EXPECT_TRUE(System.Driver->SyncExchanges.empty());
}

// Empty data stores nothing: both codes stay zero, and SetMonitorData without arguments returns
// nullopt without sending.
TEST_F(CommandFixture, InitialisationDataIsKeptAndSent) {
    auto command = Make();
    EXPECT_EQ(command->SetMonitorData(), std::nullopt) << "nothing stored, nothing sent";
    command->SetDeviceInitData({}, 5, 6, 7, 8);
    EXPECT_EQ(command->DeviceDataInitIOCode(), 0u) << "empty data changes nothing";
    EXPECT_EQ(command->ReadIOCode(), 0u);
    EXPECT_EQ(command->SetMonitorData(), std::nullopt);
    EXPECT_TRUE(System.Driver->SyncExchanges.empty());

    // If the answer were written back into the kept copy, the second send below would carry 0xEE
    // bytes instead of {1, 2, 3}.
    System.Driver->SyncAnswer = {0xEE, 0xEE, 0xEE};
    const std::vector<std::uint8_t> data{1, 2, 3};
    EXPECT_EQ(command->SetMonitorData(data, 0x100, 0x200, 16, 32), 0u);
    EXPECT_EQ(command->DeviceDataInitIOCode(), 0x100u);
    EXPECT_EQ(command->ReadIOCode(), 0x200u);
    EXPECT_EQ(command->SetMonitorData(), std::optional<std::uint32_t>(0));
    ASSERT_EQ(System.Driver->SyncExchanges.size(), 2u);
    for (const auto& exchange : System.Driver->SyncExchanges) {
        EXPECT_EQ(exchange.Code, 0x100u);
        EXPECT_EQ(exchange.Sent, data) << "the driver's answer does not change the kept data";
    }
    // With the driver absent, the resend reports the open failure. WriteIOCode is still zero after
    // all the calls above.
    System.Driver->Present = false;
    EXPECT_EQ(command->SetMonitorData(), std::optional<std::uint32_t>(21));
    EXPECT_EQ(command->WriteIOCode(), 0u);
}

// A start needs both stored data and a present driver; without either, nothing is activated or
// sent. A successful start sends the data once under the init code, and Stop leaves no live
// handle.
TEST_F(CommandFixture, MonitoringNeedsInitialisationDataAndTheControlDevice) {
    auto command = Make();
    command->StartMonitorDevice();
    command->StopMonitorDevice();
    EXPECT_FALSE(command->Active());
    EXPECT_TRUE(System.Driver->Opens.empty()) << "nothing happens without data";

    command->SetDeviceInitData(std::vector<std::uint8_t>{4, 2}, 0x10, 0x20, 8, 8);
    System.Driver->Present = false;
    command->StartMonitorDevice();
    EXPECT_FALSE(command->Active());
    EXPECT_TRUE(System.Driver->SyncExchanges.empty()) << "nothing is sent";

    System.Driver->Present = true;
    command->StartMonitorDevice();
    EXPECT_TRUE(command->Active());
    EXPECT_EQ(Opens(TControlOpenMode::Overlapped), 2);
    ASSERT_EQ(System.Driver->SyncExchanges.size(), 1u);
    EXPECT_EQ(System.Driver->SyncExchanges[0].Code, 0x10u);
    EXPECT_EQ(System.Driver->SyncExchanges[0].Sent, (std::vector<std::uint8_t>{4, 2}));
    command->StopMonitorDevice();
    EXPECT_FALSE(command->Active());
    EXPECT_EQ(System.Driver->LiveHandles, 0);
}

// Each arrival or removal fires its callback and moves the pending start to 1.5 s after that
// event, so a burst of events leads to one start after the last of them.
TEST_F(CommandFixture, DeviceEventsScheduleTheStartOneAndAHalfSecondsLater) {
    auto command = Make();
    command->SetDeviceInitData(std::vector<std::uint8_t>{1}, 1, 2, 4, 4);
    struct Step {
        std::chrono::milliseconds At;
        std::optional<DeviceChangeKind> Change;
        std::vector<std::string> Log;
        int Starts;
    };
    // The device events' own arrival 1.5 s after creation schedules a start
    // at 3 s; an arrival at 2 s moves it to 3.5 s; a removal at 4 s to 5.5 s.
    const Step steps[] = {
        {0ms, std::nullopt, {}, 0},
        {1500ms, std::nullopt, {"arrival"}, 0},
        {2000ms, DeviceChangeKind::Arrival, {"arrival", "arrival"}, 0},
        {3000ms, std::nullopt, {"arrival", "arrival"}, 0},
        {3500ms, std::nullopt, {"arrival", "arrival"}, 1},
        {4000ms, DeviceChangeKind::Removal, {"arrival", "arrival", "removal"}, 1},
        {5499ms, std::nullopt, {"arrival", "arrival", "removal"}, 1},
        {5500ms, std::nullopt, {"arrival", "arrival", "removal"}, 2},
        {9000ms, std::nullopt, {"arrival", "arrival", "removal"}, 2},
    };
    // A change is pushed into the fake monitor before Dispatch, so that Dispatch reads it at that
    // step's time. The 5499 ms and 5500 ms steps show that the start fires exactly when its
    // deadline is reached, not before.
    for (const Step& step : steps) {
        if (step.Change)
            Monitor->Push({*step.Change, "/dev/hidraw1"});
        command->Dispatch(kCreated + step.At);
        EXPECT_EQ(Log, step.Log) << step.At.count() << " ms";
        EXPECT_EQ(Opens(TControlOpenMode::Overlapped), step.Starts) << step.At.count() << " ms";
    }
    EXPECT_TRUE(command->Active());
}

// NextTimeout gives the time left until the earliest pending deadline: first the monitor's
// start-up arrival, then the start timer at 3 s. For example, at 2999 ms it returns 3000 − 2999 =
// 1 ms; once the deadline has passed it returns zero, and with nothing pending it returns nullopt.
TEST_F(CommandFixture, NextTimeoutCoversTheStartTimer) {
    auto command = Make();
    // The command reports the monitor's descriptor as its own.
    EXPECT_EQ(command->Fd(), Monitor->Fd());
    command->Dispatch(kCreated);
    EXPECT_EQ(command->NextTimeout(kCreated), 1500ms) << "the device events' start-up arrival";
    command->Dispatch(kCreated + 1500ms);
    EXPECT_EQ(command->NextTimeout(kCreated + 1500ms), 1500ms) << "the start timer";
    EXPECT_EQ(command->NextTimeout(kCreated + 2999ms), 1ms);
    EXPECT_EQ(command->NextTimeout(kCreated + 4000ms), 0ms) << "overdue";
    command->Dispatch(kCreated + 3000ms);
    EXPECT_EQ(command->NextTimeout(kCreated + 3000ms), std::nullopt);
    EXPECT_FALSE(command->Active()) << "no initialisation data: the timer does nothing";
}

} // namespace
} // namespace qv
