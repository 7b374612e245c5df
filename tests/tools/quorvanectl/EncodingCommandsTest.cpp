// encode, apply, device show and the profile switch's device steps, run
// in-process against the virtual mouse with the user's folders in a sandbox.
#include "CliRunner.h"
#include "ExitCodes.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "emulator/VirtualMousePlatform.h"
#include "profiles/ProfileFactory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace qv::cli {
namespace {

using test::FaultyMouse;
using test::Outcome;
using test::RunInProcess;

// Each test gets its own user folders, and no desktop takes mouse settings.
class EncodingCommands : public ::testing::Test {
protected:
    // Points HOME and both XDG folders at a temporary home, so saved profiles and settings land
    // there, and leaves the display and desktop variables without a value.
    EncodingCommands() {
        environment_.Set("HOME", home_.path().string());
        environment_.Set("XDG_CONFIG_HOME", (home_ / "config").string());
        environment_.Set("XDG_DATA_HOME", (home_ / "data").string());
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP",
                                 "XDG_SESSION_TYPE", "XDG_DOCUMENTS_DIR"})
            environment_.Set(name, std::nullopt);
    }

    // The emulator device string for this test's mouse folder, as --device takes it.
    std::string Device() const { return "emulator:" + mouse_.path().string(); }
    // Every line of a file in the mouse folder, unfiltered, so tests see the full SET prefix.
    std::vector<std::string> Lines(const char* file) const {
        std::vector<std::string> lines;
        std::istringstream text(test::ReadText(mouse_ / file));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }
    // The virtual mouse's memory file; an index is a device address, so [64] is address 0x40.
    std::vector<std::uint8_t> Memory() const {
        return qv::test::ReadFileBytes(mouse_ / kMemoryFileName);
    }

    // Always writes the same path, so a second call replaces the first profile.
    std::string WriteProfile(const TMouseProfileInfo& profile) {
        const auto path = files_ / "profile.pfd";
        qv::test::WriteFileBytes(path, ToImage(profile));
        return path.string();
    }

    qv::test::TempDir home_;
    qv::test::TempDir mouse_;
    qv::test::TempDir files_;
    qv::test::ScopedEnvironment environment_;
};

// The factory profile's slot writes, for both slots.
TEST_F(EncodingCommands, EncodePrintsTheSlotWritesInOrder) {
    // The same factory profile file serves both slots.
    const std::string file = WriteProfile(MakeFactoryProfile(45000));
    // Slot 1's addresses are slot 0's plus 0x0900, e.g. 0x0881 + 0x0900 = 0x1181.
    const struct {
        const char* slot;
        std::vector<const char*> addresses;
    } cases[] = {{"0", {"0x0090", "0x00d1", "0x0881", "0x0048"}},
                 {"1", {"0x0990", "0x09d1", "0x1181", "0x0948"}}};
    // Each entry is a byte count, then that many bytes in hex: the last one is 28 digits plus 36
    // zeros, 64 digits for 32 bytes.
    const std::vector<std::string> data = {
        "65 0a0100000002000000030000001000e0001000e2001000e1001100150008000000138000000d000000" +
            std::string(48, '0'),
        "21 810101060100010101060200810101060100010101", "6 00ffff020200",
        "32 040101141401282801505001a4a4" + std::string(36, '0')};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        const Outcome outcome = RunInProcess({"encode", file, "--slot", c.slot});
        ASSERT_EQ(outcome.status, kExitSuccess) << outcome.err;
        EXPECT_EQ(outcome.err, "");
        std::string expected;
        // Both slots expect the same data, paired in order with their own addresses.
        for (std::size_t i = 0; i < data.size(); ++i)
            expected += std::string("WRITE ") + c.addresses[i] + " " + data[i] + "\n";
        EXPECT_EQ(outcome.out, expected);
    }
    // Without --slot the writes start at slot 0's first address.
    EXPECT_EQ(RunInProcess({"encode", file}).out.substr(0, 12), "WRITE 0x0090");
    // The built program prints the same.
    EXPECT_EQ(test::RunProgram({"encode", file, "--slot", "1"}).out,
              RunInProcess({"encode", file, "--slot", "1"}).out);
}

// A version other than the expected one and a CPI of 40000 only warn on stderr; the encoding still
// succeeds and its 0x0048 write differs from the factory data.
TEST_F(EncodingCommands, EncodeWarnsAboutWhatItChanged) {
    auto profile = std::make_unique<TMouseProfileInfo>(MakeFactoryProfile(45000));
    profile->ConfigInfo.CPIState[0].CPIX = 40000;
    profile->ProfileHeader.FFileVersion = 7;
    const Outcome outcome = RunInProcess({"encode", WriteProfile(*profile)});
    EXPECT_EQ(outcome.status, kExitSuccess);
    EXPECT_NE(outcome.err.find("profile version 7"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("CPI level 1: too high"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.out.find("WRITE 0x0048 32 040101ff14"), std::string::npos);
}

TEST_F(EncodingCommands, EncodeRefusesWhatIsNotAProfile) {
    // 109815 bytes is one short of the 109816-byte profile record, so even an almost whole file is
    // refused, like a missing file and a folder.
    qv::test::WriteFileBytes(files_ / "short.pfd", std::vector<std::uint8_t>(109815, 0));
    const std::vector<std::vector<std::string>> refused = {
        {"encode", (files_ / "short.pfd").string()},
        {"encode", (files_ / "missing.pfd").string()},
        {"encode", files_.path().string()},
    };
    for (const auto& arguments : refused) {
        const Outcome outcome = RunInProcess(arguments);
        EXPECT_EQ(outcome.status, kExitRefused) << arguments[1];
        EXPECT_EQ(outcome.out, "");
    }
    // The encode cases take slots 0 and 1; --slot 2 must fail.
    EXPECT_NE(RunInProcess({"encode", "x.pfd", "--slot", "2"}).status, kExitSuccess);
}

TEST_F(EncodingCommands, ApplyWritesTheMouseAndShowReadsItBack) {
    const Outcome applied = RunInProcess({"--device", Device(), "apply"});
    ASSERT_EQ(applied.status, kExitSuccess) << applied.err;
    // apply prints its progress, one indented line per slot written.
    EXPECT_NE(applied.out.find("Writing the mouse\n"), std::string::npos) << applied.out;
    EXPECT_NE(applied.out.find("  slot 2\n"), std::string::npos);

    // Apply state 0 opens the exchange, the profile notice closes it.
    const std::vector<std::string> log = Lines(kTransferLogName);
    // The log must not be empty before front and back are read.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().substr(0, 12), "SET 02060000");
    EXPECT_EQ(log.back().substr(0, 12), "SET 02010100");
    // Index 69 is address 0x45.
    EXPECT_EQ(Memory()[69], 8);

    const Outcome shown = RunInProcess({"--device", Device(), "device", "show", "--json"});
    ASSERT_EQ(shown.status, kExitSuccess) << shown.err;
    // shown.out must hold the JSON alone for the parse to succeed.
    const nlohmann::json state = nlohmann::json::parse(shown.out);
    EXPECT_EQ(state["active_slot"], 1);
    EXPECT_EQ(state["report_rate_hz"], 125);
    EXPECT_TRUE(state["last_apply"].is_string());
    ASSERT_EQ(state["slots"].size(), 2u);
    // Indices are zero-based: the second slot's fifth entry is button 6.
    const nlohmann::json& entry = state["slots"][1]["entries"][4];
    EXPECT_EQ(entry["button"], 6);
    EXPECT_EQ(entry["function"], "Single Key L ALT");
    EXPECT_EQ(state["slots"][0]["macros"][0]["actions"].size(), 7u);

    const Outcome text = RunInProcess({"--device", Device(), "device", "show"});
    EXPECT_NE(text.out.find("    entry 7 (button 7): Macro in block 1, 21 bytes\n"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("    delay 20 ms\n"), std::string::npos);
}

TEST_F(EncodingCommands, ApplyWithoutTheMouseSaysSoAndTheSavesStand) {
    VirtualMouseFaults absent;
    absent.Absent = true;
    // No --device: FaultyMouse supplies the absent mouse whatever the environment names.
    const Outcome outcome = RunInProcess({"apply"}, std::nullopt, FaultyMouse(absent));
    EXPECT_EQ(outcome.status, kExitMouseAbsent);
    EXPECT_NE(outcome.err.find("Please connect your mouse device before apply new settings!"),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(outcome.out.find("Writing the mouse"), std::string::npos);
    // The profile is saved under the sandbox home even though the mouse never got it.
    EXPECT_TRUE(std::filesystem::exists(home_ / "Documents/Gaming Mouse Quorvane/LK3Profile5.pfd"));

    const Outcome shown = RunInProcess({"device", "show"}, std::nullopt, FaultyMouse(absent));
    // show reads the mouse, so it fails the same way.
    EXPECT_EQ(shown.status, kExitMouseAbsent);
}

TEST_F(EncodingCommands, ApplyThatTheMouseDoesNotTakeIsNotReportedAsDone) {
    VirtualMouseFaults refusing;
    refusing.FailAfterTransfers = 0;
    // The mouse is present, but the test expects its first transfer to be refused.
    const Outcome outcome = RunInProcess({"apply"}, std::nullopt, FaultyMouse(refusing));
    EXPECT_EQ(outcome.status, kExitDeviceFailure);
    EXPECT_NE(outcome.err.find("the mouse did not take"), std::string::npos) << outcome.err;
}

TEST_F(EncodingCommands, ProfileSwitchWithoutTheMouseSwitchesAndSaysSo) {
    VirtualMouseFaults absent;
    absent.Absent = true;
    const Outcome outcome =
        RunInProcess({"profile", "switch", "2"}, std::nullopt, FaultyMouse(absent));
    // Stored, but not taken by the mouse: the exit status of a refused transfer.
    EXPECT_EQ(outcome.status, kExitDeviceFailure) << outcome.err;
    // The switch is still stored and reported on stdout before the error.
    EXPECT_EQ(outcome.out, "Slot 2 is current: stored profile 2\n");
    EXPECT_NE(outcome.err.find("the mouse did not take the switch"), std::string::npos)
        << outcome.err;
}

TEST_F(EncodingCommands, ProfileSwitchTellsTheMouse) {
    // With a working mouse the switch succeeds and the log holds exactly two transfers.
    const Outcome outcome = RunInProcess({"--device", Device(), "profile", "switch", "2"});
    ASSERT_EQ(outcome.status, kExitSuccess) << outcome.err;
    // The active slot byte, then the notice with the new current game.
    EXPECT_EQ(Lines(kTransferLogName),
              (std::vector<std::string>{"SET 0202400001"
                                        "00fafa01" +
                                            std::string(14, '0'),
                                        "SET 02010101" + std::string(24, '0')}));
    // The memory file keeps its full size, and switching to slot 2 sets address 0x40 to 1, the
    // slot counted from 0.
    ASSERT_EQ(Memory().size(), kDeviceMemorySize);
    EXPECT_EQ(Memory()[64], 1);
}

} // namespace
} // namespace qv::cli
