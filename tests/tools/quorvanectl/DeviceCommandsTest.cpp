// The device subcommands against the virtual mouse: what goes over the wire,
// and what the user is told when the mouse is missing or refuses.
#include "CliRunner.h"
#include "ExitCodes.h"
#include "TempDir.h"
#include "emulator/VirtualMousePlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace qv::cli {
namespace {

using test::FaultyMouse;
using test::Outcome;
using test::RunInProcess;

// The set-feature lines of the virtual mouse's transfer log.
std::vector<std::string> SetLines(const std::filesystem::path& log) {
    // Keeps only lines starting with "SET " and drops that prefix, so the result holds just the
    // hex of each set-feature transfer, in log order.
    std::vector<std::string> lines;
    std::istringstream text(test::ReadText(log));
    for (std::string line; std::getline(text, line);)
        if (line.starts_with("SET "))
            lines.push_back(line.substr(4));
    return lines;
}

// A 16-byte report with ID 2: the header bytes given, then zeros.
std::string ShortReport(const std::string& headerHex) {
    // Pads to 32 hex digits, 16 bytes: "02", then the header, then 30 minus its length in zeros,
    // e.g. "0520" gets 26 zeros. headerHex must hold at most 30 digits.
    return "02" + headerHex + std::string(30 - headerHex.size(), '0');
}

// name doubles as the test-name suffix through the generator passed to INSTANTIATE_TEST_SUITE_P.
struct WireCase {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::string> expectedSets;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const WireCase& c, std::ostream* os) {
    *os << c.name;
}

class DeviceCommandWire : public ::testing::TestWithParam<WireCase> {};

// Each case uses a fresh mouse folder, so transfers.log holds only this run's transfers and the
// whole list can be compared, extra or missing sets included.
TEST_P(DeviceCommandWire, SendsExactlyTheseReports) {
    qv::test::TempDir mouse;
    std::vector<std::string> arguments = {"--device", "emulator:" + mouse.path().string()};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const Outcome outcome = RunInProcess(arguments);
    ASSERT_EQ(outcome.status, kExitSuccess) << outcome.err;
    EXPECT_EQ(SetLines(mouse / "transfers.log"), GetParam().expectedSets);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DeviceCommandWire,
    ::testing::Values(
        // The mouse takes the colour inverted; the sixth light byte is not sent.
        WireCase{"RedPreview", {"light", "preview", "ff0000"}, {ShortReport("0400ffff0202")}},
        WireCase{"PreviewLevels",
                 {"light", "preview", "#102030", "--brightness", "3", "--breathing", "0"},
                 {ShortReport("04efdfcf0300")}},
        WireCase{"Lift", {"lift", "32"}, {ShortReport("0520")}},
        // A read asks twice with the same header.
        WireCase{"Read",
                 {"device", "read", "0x45", "1"},
                 {ShortReport("03450001"
                              "00fafa"),
                  ShortReport("03450001"
                              "00fafa")}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both runs name the same folder, so the read sees the virtual mouse the lift run left behind.
TEST(DeviceReadCommand, PrintsTheMemoryInHexLines) {
    qv::test::TempDir mouse;
    const std::string device = "emulator:" + mouse.path().string();
    ASSERT_EQ(RunInProcess({"--device", device, "lift", "7"}).status, kExitSuccess);
    // Address 64 is 0x40; the dump prints 16 bytes to a line, so 16 of the 18 come on the 0x0040
    // line and the last 2 on the 0x0050 line.
    const Outcome outcome = RunInProcess({"--device", device, "device", "read", "64", "18"});
    ASSERT_EQ(outcome.status, kExitSuccess) << outcome.err;
    // The virtual mouse starts from its factory memory: slot 0 active, 125 Hz.
    EXPECT_EQ(outcome.out, "0040: 00 00 00 00 00 08 00 00 04 01 01 14 14 01 28 28\n"
                           "0050: 01 50\n");
}

TEST(DeviceReadCommand, RefusesReadsOutsideTheMemory) {
    // 0x10000 is 65536, the first address past the memory; 65535 with length 2 would end at 65537.
    const std::vector<std::vector<std::string>> refused = {
        {"device", "read", "0x10000", "1"}, // past the 64 KiB memory
        {"device", "read", "65535", "2"},   // runs past the end
        {"device", "read", "-1", "1"},      {"device", "read", "0x", "1"},
        {"device", "read", "12ab", "1"},    {"device", "read", "0", "0"}, // nothing to read
        {"device", "read", "0", "2041"}, // more than one answer carries
    };
    // Each refusal must say something on stderr and print nothing to stdout; the trace names the
    // address and length.
    for (const auto& arguments : refused) {
        const Outcome outcome = RunInProcess(arguments);
        EXPECT_NE(outcome.status, kExitSuccess) << arguments[2] << " " << arguments[3];
        EXPECT_NE(outcome.err, "");
        EXPECT_EQ(outcome.out, "");
    }
}

// Malformed arguments, a malformed colour among them, end with 100 and up
// before the mouse is opened.
TEST(ImmediateCommands, RefuseValuesOutsideTheirRanges) {
    // The bounds sit next to accepted values: lift 32 and brightness 3 pass, 33 and 4 fail;
    // colours need exactly six hex digits, with or without a leading #.
    const std::vector<std::vector<std::string>> refused = {
        {"lift", "33"},
        {"lift", "-1"},
        {"light", "preview", "fff"},
        {"light", "preview", "gg0000"},
        {"light", "preview", "#ff00001"},
        {"light", "preview", "ff0000", "--brightness", "4"},
    };
    for (const auto& arguments : refused) {
        const Outcome outcome = RunInProcess(arguments);
        EXPECT_GE(outcome.status, 100) << arguments.back();
        EXPECT_NE(outcome.err, "") << arguments.back();
    }
    // Only the invalid-colour case has its message text checked.
    EXPECT_NE(RunInProcess({"light", "preview", "gg0000"}).err.find("six hex digits"),
              std::string::npos);
}

VirtualMouseFaults Unplugged() {
    VirtualMouseFaults faults;
    faults.Absent = true;
    return faults;
}

VirtualMouseFaults NoPermission() {
    VirtualMouseFaults faults;
    faults.PermissionDenied = true;
    return faults;
}

VirtualMouseFaults EveryTransferFails() {
    VirtualMouseFaults faults;
    // With a limit of zero the tests expect the very first transfer to fail.
    faults.FailAfterTransfers = 0;
    return faults;
}

// status is the exact exit code; message need only appear somewhere in stderr.
struct FaultCase {
    const char* name;
    VirtualMouseFaults faults;
    int status;
    const char* message;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class DeviceCommandFaults : public ::testing::TestWithParam<FaultCase> {};

// A read, a lift and a preview all open the mouse, and each must fail the same way under the same
// fault, leaving stdout empty.
TEST_P(DeviceCommandFaults, TellTheUserWhatWentWrong) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"device", "read", "64", "1"},
          {"lift", "1"},
          {"light", "preview", "00ff00"}}) {
        const Outcome outcome =
            RunInProcess(arguments, std::nullopt, FaultyMouse(GetParam().faults));
        EXPECT_EQ(outcome.status, GetParam().status) << arguments[0];
        EXPECT_NE(outcome.err.find(GetParam().message), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
}

// An absent mouse and one denied by permissions share kExitMouseAbsent; only refused transfers end
// with kExitDeviceFailure.
INSTANTIATE_TEST_SUITE_P(
    Faults, DeviceCommandFaults,
    ::testing::Values(FaultCase{"Absent", Unplugged(), kExitMouseAbsent, "No mouse found."},
                      FaultCase{"PermissionDenied", NoPermission(), kExitMouseAbsent,
                                "install the udev rule"},
                      FaultCase{"FailingTransfers", EveryTransferFails(), kExitDeviceFailure,
                                "did not take the transfer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StatusCommand, SaysWhereTheMouseIsOrWhyItCannotBeUsed) {
    // emulator with no folder after it is accepted; status prints the device, presence, path and
    // hardware IDs as name: value lines.
    const Outcome present = RunInProcess({"--device", "emulator", "status"});
    EXPECT_EQ(present.status, kExitSuccess);
    EXPECT_NE(present.out.find("device: emulator\nmouse: present\nmouse_path: "), std::string::npos)
        << present.out;
    EXPECT_NE(present.out.find("mouse_hardware_ids: HID\\VID_"), std::string::npos);

    // FaultyMouse replaces whatever platform the device would give, so the permission fault
    // applies even without --device.
    const Outcome denied = RunInProcess({"status"}, std::nullopt, FaultyMouse(NoPermission()));
    EXPECT_EQ(denied.status, kExitSuccess) << "an absent mouse is an answer, not an error";
    EXPECT_NE(denied.out.find("mouse: absent\nmouse_problem: permission denied on "),
              std::string::npos)
        << denied.out;
}

TEST(DeviceOption, TheOptionWinsOverTheEnvironmentAndNonsenseIsRefused) {
    // An unknown device name ends with plain kExitFailure, not a mouse-absent code.
    const Outcome bogus = RunInProcess({"--device", "floppy", "lift", "1"});
    EXPECT_EQ(bogus.status, kExitFailure);
    EXPECT_NE(bogus.err.find("unknown device \"floppy\""), std::string::npos) << bogus.err;

    // The test environment names "emulator"; the option overrides it.
    qv::test::TempDir mouse;
    ASSERT_EQ(RunInProcess({"--device", "emulator:" + mouse.path().string(), "lift", "1"}).status,
              kExitSuccess);
    // One lift sends one set-feature report.
    EXPECT_EQ(SetLines(mouse / "transfers.log").size(), 1u);
}

TEST(DeviceCommandsAsAProgram, TheEnvironmentChoosesTheVirtualMouse) {
    qv::test::TempDir mouse;
    // No environment is passed, so the built program inherits this process's environment; its
    // transfers land in the same kind of log as in-process runs.
    const Outcome outcome =
        test::RunProgram({"--device", "emulator:" + mouse.path().string(), "lift", "9"});
    ASSERT_EQ(outcome.status, kExitSuccess) << outcome.err;
    EXPECT_EQ(SetLines(mouse / "transfers.log"), std::vector<std::string>{ShortReport("0509")});
}

// With no device activity the watch still sees the start-up change and, 1.5 s
// later, the one-shot arrival, and checks the mouse then.
TEST(DeviceWatchCommand, ReportsTheStartUpEventsAndTheMouse) {
    // --count 2 ends the watch after two events, each printed on its own line.
    const Outcome present = RunInProcess({"device", "watch", "--count", "2"});
    EXPECT_EQ(present.status, kExitSuccess) << present.err;
    EXPECT_EQ(present.out, "change\narrival: mouse present\n");

    // Under the Unplugged fault the start-up change still comes; only the arrival line reports the
    // mouse absent.
    const Outcome absent =
        RunInProcess({"device", "watch", "--count", "2"}, std::nullopt, FaultyMouse(Unplugged()));
    EXPECT_EQ(absent.status, kExitSuccess) << absent.err;
    EXPECT_EQ(absent.out, "change\narrival: mouse absent\n");
}

} // namespace
} // namespace qv::cli
