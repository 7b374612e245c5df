// Apply, the profile switch and the immediate edits against the in-process
// virtual mouse, with the profile set manager over an in-memory registry.
#include "app/ApplyService.h"

#include "EncodingProfiles.h"
#include "MouseFrames.h"
#include "TempDir.h"
#include "emulator/VirtualMousePlatform.h"
#include "platform/registry/MemoryRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <tuple>

namespace qv {
namespace {

using namespace device_memory;
using namespace std::chrono_literals;

// Fixed clock value, handed to TDM and to the Apply hooks; WholeApplyFrameByFrame copies its 8
// bytes as a double into the expected timestamp write, so changing it changes that frame.
constexpr double kNow = 45352.5; // 2024-03-01 12:00

// Message, WParam, LParam.
using Sent = std::tuple<std::uint32_t, std::uint64_t, std::int64_t>;

// Records every message as a (Message, WParam, LParam) tuple in arrival order, so a test can
// compare the whole sequence at once; showing the monitor is ignored.
class RecordingCompanion final : public TCompanionLink {
public:
    void Send(const TCompanionMessage& message) override {
        Messages.emplace_back(message.Message, message.WParam, message.LParam);
    }
    void ShowMonitor(const std::filesystem::path&) override {}
    std::vector<Sent> Messages;
};

// Turns each pair of hex digits into one byte, e.g. "0a01" gives {0x0a, 0x01}; the loop needs two
// digits left, so an odd last digit is dropped, and a pair that is not hex makes std::stoi throw.
std::vector<std::uint8_t> FromHex(std::string_view hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// The factory buttons in device order, and the "User Recorded" macro block,
// written out by hand so that the test does not take them from the encoder.
const std::string kFactoryButtons = "0a0100000002000000030000001000e0001000e2001000e10011001500"
                                    "08000000138000000d000000" +
                                    std::string(48, '0');
const std::string kUserRecordedBlock = "810101060100010101060200810101060100010101";

// The frames an Apply sends into a slot: the level read twice, then the
// buttons, the macro block, the light and the performance block.
std::vector<std::string> FactorySlotLines(std::uint16_t base, const std::string& light,
                                          std::uint8_t level) {
    // Three chars hold the two hex digits and the terminator; level 2 prints as "02".
    char levelHex[3];
    std::snprintf(levelHex, sizeof levelHex, "%02x", level);
    // The block is 64 hex digits, or 32 bytes: "04", the level, 18 fixed digits, 6 more and 36
    // zeros, matching the 32-byte read at base + 72 that precedes it.
    const std::string performance =
        "04" + std::string(levelHex) + "011414012828015050" + "01a4a4" + std::string(36, '0');
    // Offsets are relative to the slot base (0 for slot 0, 0x900 for slot 1): performance block at
    // +72, buttons at +144, macro block at +209, light at +2177.
    return {test::ReadRequestLine(base + 72, 32),
            test::ReadRequestLine(base + 72, 32),
            test::WriteLine(base + 144, FromHex(kFactoryButtons)),
            test::WriteLine(base + 209, FromHex(kUserRecordedBlock)),
            test::WriteLine(base + 2177, FromHex(light)),
            test::WriteLine(base + 72, FromHex(performance))};
}

// Members are built in declaration order, so documents_ and registry_ exist before dm_, platform_
// before hid_, and service_ last, since it holds references to dm_, hid_, registry_, companion_
// and state_.
class ApplyServiceTest : public ::testing::Test {
protected:
    ApplyServiceTest()
        : dm_(std::make_unique<TDM>(TDMDependencies{registry_, documents_.path(), "0409",
                                                    [] { return kNow; },
                                                    [] { return TLiveOtherConfig{}; }})),
          platform_(MakeVirtualMousePlatform("emulator")), hid_(*platform_, {}),
          service_(*dm_, hid_, registry_, companion_, state_) {
        // Seeds the window state's system mouse settings from the profile TDM loaded at
        // construction.
        state_.SystemMouseSettings = SystemMouseSettingsOf(dm_->FCurrentProfileInfo);
    }

    VirtualMouse& Mouse() { return platform_->Mouse(); }

    // Hooks record instead of acting: waits are logged, not slept, and steps and handed settings
    // are appended. Each call binds to the same fixture vectors, so entries pile up across several
    // Apply calls in one test.
    TApplyHooks Hooks() {
        TApplyHooks hooks;
        hooks.Steps.ProcessMessages = [this] { ++processed_; };
        hooks.Steps.Wait = [this](std::chrono::milliseconds pause) { waits_.push_back(pause); };
        hooks.OnStep = [this](TApplyStep step) { steps_.push_back(step); };
        hooks.HandSystemMouseSettings = [this](const TSystemMouseSettings& settings) {
            handed_.push_back(settings);
        };
        hooks.Clock = [] { return kNow; };
        return hooks;
    }

    // Raw bytes of a value under the DM key; any status other than Ok gives nullopt, which the
    // switch tests use to prove nothing was stored.
    std::optional<std::vector<std::uint8_t>> Stored(std::string_view name) {
        RegistryReadResult read = registry_.ReadValue(kDMRegistryRoot, kDMRegistryKeyPath, name);
        if (read.status != RegistryStatus::Ok)
            return std::nullopt;
        return read.value.data;
    }

    // Starts from a zeroed profile so fields the read leaves alone stay zero; a failed read is
    // flagged but the profile is still returned.
    std::unique_ptr<TMouseProfileInfo> StoredProfile(int n) {
        auto profile = test::ZeroProfile();
        EXPECT_TRUE(dm_->ReadProfileInfo(*profile, n));
        return profile;
    }

    test::TempDir documents_;
    MemoryRegistry registry_;
    std::unique_ptr<TDM> dm_;
    std::unique_ptr<VirtualMousePlatform> platform_;
    TuiHIDData hid_;
    RecordingCompanion companion_;
    TApplyWindowState state_;
    TApplyService service_;
    int processed_ = 0;
    std::vector<std::chrono::milliseconds> waits_;
    std::vector<TApplyStep> steps_;
    std::vector<TSystemMouseSettings> handed_;
};

TEST_F(ApplyServiceTest, WholeApplyFrameByFrame) {
    // Report rate 1000 and the LED settings are edits to the current profile only, so they must
    // show up in slot 0 and not in slot 1.
    dm_->FCurrentProfileInfo.ConfigInfo.ReportRate = 1000;
    dm_->FCurrentProfileInfo.ConfigInfo.LEDConfig = {0, 0, 255, 3, 1, 0};
    // The mouse holds level 2 while the profile has its own level, so a level that ends up as 2
    // can only have come from the read.
    ASSERT_TRUE(Mouse().PokeMemory(kPerformanceBlockAddress + 1, std::vector<std::uint8_t>{2}));

    const TApplyResult result = service_.ApplySettings(Hooks());
    EXPECT_TRUE(result.Written);
    EXPECT_TRUE(result.Saved);
    EXPECT_TRUE(result.CPIIndexRead);
    EXPECT_TRUE(result.Notices.empty());

    // The timestamp goes out as the double's 8 raw bytes in host byte order.
    double stamp = kNow;
    std::vector<std::uint8_t> stampBytes(8);
    std::memcpy(stampBytes.data(), &stamp, 8);
    // Every read request appears twice, as sent, and the report rate write follows the level
    // reads.
    std::vector<std::string> expected = {
        test::CommandLine({6, 0}),     test::WriteLine(16, stampBytes),
        test::ReadRequestLine(64, 1),  test::ReadRequestLine(64, 1),
        test::ReadRequestLine(72, 32), test::ReadRequestLine(72, 32),
        test::WriteLine(69, {1}),
    };
    // Slot 0 holds the edited profile (blue, brightness 3, breathing 1) at the
    // mouse's level 2; slot 1 the factory profile at its level 1.
    for (const auto& lines :
         {FactorySlotLines(0, "ffff00030100", 2), FactorySlotLines(0x900, "00ffff020200", 1)})
        expected.insert(expected.end(), lines.begin(), lines.end());
    // The write to 64 is the active profile byte, 0 here; ApplyNamesTheCurrentStoredProfile finds
    // it third from the end as kActiveProfileAddress.
    expected.push_back(test::WriteLine(64, {0}));
    expected.push_back(test::CommandLine({6, 1}));
    expected.push_back(test::CommandLine({1, 1, 0}));
    EXPECT_EQ(test::SetLines(Mouse().TransferLog()), expected);

    const std::vector<std::uint8_t> memory = Mouse().Memory();
    // A report rate of 1000 is stored as code 1.
    EXPECT_EQ(memory[kReportRateAddress], 1);
    EXPECT_EQ(memory[kActiveProfileAddress], 0);
    // Each colour channel is stored as 255 minus its value: LEDConfig {0, 0, 255} arrives as FF FF
    // 00, and brightness and breathing pass unchanged.
    EXPECT_EQ(test::Head(std::span(memory).subspan(kLightBlockAddress), 6),
              test::Bytes({0xFF, 0xFF, 0x00, 3, 1, 0}));
    EXPECT_EQ(memory[kPerformanceBlockAddress + 1], 2);
    EXPECT_EQ(Mouse().ApplyState(), 1);
    EXPECT_EQ(Mouse().ProfileNotices(), (std::vector<ProfileNotice>{{1, 0}}));
    EXPECT_TRUE(Mouse().Refusals().empty());

    // WParam 1 and LParam 0, the current stored profile index, as
    // ApplyNamesTheCurrentStoredProfile varies it.
    EXPECT_EQ(companion_.Messages, (std::vector<Sent>{{7035, 1, 0}}));
    EXPECT_EQ(waits_, (std::vector<std::chrono::milliseconds>{100ms, 100ms, 100ms}));
    // Saving and handing the system settings come before Started, so they happen even when the
    // mouse part fails.
    EXPECT_EQ(steps_,
              (std::vector<TApplyStep>{TApplyStep::Saved, TApplyStep::SystemSettingsHanded,
                                       TApplyStep::Started, TApplyStep::TimestampWritten,
                                       TApplyStep::CPIIndexRead, TApplyStep::ReportRateWritten,
                                       TApplyStep::Slot0Written, TApplyStep::Slot1Written,
                                       TApplyStep::ActiveProfileWritten, TApplyStep::Ended,
                                       TApplyStep::ProfileNoticeSent, TApplyStep::CompanionTold}));
    EXPECT_EQ(handed_, (std::vector<TSystemMouseSettings>{{10, 3, 0}}));
    // The mouse's level went into the current profile and its stored value.
    EXPECT_EQ(dm_->FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex, 2);
    // The level read from the mouse (2) is also written into the stored profile of slot 0.
    EXPECT_EQ(StoredProfile(0)->ConfigInfo.CurrentCPIIndex, 2);
    EXPECT_EQ(StoredProfile(0)->ConfigInfo.ReportRate, 1000);
}

TEST_F(ApplyServiceTest, AbsentMouseGetsNothingButTheSavesStand) {
    VirtualMouseFaults faults;
    faults.Absent = true;
    Mouse().SetFaults(faults);
    dm_->FCurrentProfileInfo.ConfigInfo.PointerSpeed = 15;
    // The window state and the profile agree on pointer speed 15, and the stored profile must
    // still pick it up.
    state_.SystemMouseSettings.PointerSpeed = 15;
    state_.ReportRateChanged = true;

    const TApplyResult result = service_.ApplySettings(Hooks());
    EXPECT_FALSE(result.MouseFound);
    EXPECT_FALSE(result.Written);
    EXPECT_TRUE(result.Saved);
    EXPECT_TRUE(Mouse().TransferLog().empty());
    EXPECT_TRUE(companion_.Messages.empty());
    EXPECT_EQ(steps_, (std::vector<TApplyStep>{TApplyStep::Saved, TApplyStep::SystemSettingsHanded,
                                               TApplyStep::MouseAbsent}));
    EXPECT_EQ(handed_.size(), 1u);
    EXPECT_EQ(StoredProfile(0)->ConfigInfo.PointerSpeed, 15);
    EXPECT_TRUE(state_.ReportRateChanged); // only a written mouse clears it
}

// A mouse that goes away in the middle still gets the whole sequence sent,
// but the Apply does not pass for written.
TEST_F(ApplyServiceTest, TransfersTheMouseDidNotTakeAreCounted) {
    // A first, fault-free Apply measures how many transfers a whole Apply makes, to place the last
    // failure point.
    const std::size_t wholeApply = [this] {
        service_.ApplySettings(Hooks());
        return Mouse().TransferLog().size();
    }();
    // Failing from the first transfer, after five, and on only the last: each must count failed
    // transfers and withhold Written, while the save still holds.
    for (const std::size_t delivered : {std::size_t{0}, std::size_t{5}, wholeApply - 1}) {
        VirtualMouseFaults faults;
        faults.FailAfterTransfers = delivered;
        Mouse().SetFaults(faults);
        const TApplyResult result = service_.ApplySettings(Hooks());
        EXPECT_TRUE(result.MouseFound) << delivered;
        EXPECT_FALSE(result.Written) << delivered;
        EXPECT_GT(result.FailedTransfers, 0) << delivered;
        EXPECT_TRUE(result.Saved) << delivered;
    }
    // With the faults cleared the same service writes cleanly and counts no failures.
    Mouse().SetFaults({});
    const TApplyResult healthy = service_.ApplySettings(Hooks());
    EXPECT_TRUE(healthy.Written);
    EXPECT_EQ(healthy.FailedTransfers, 0);
}

TEST_F(ApplyServiceTest, ReportRateChangeFlagsTheNoticeAndKeepsTheGame) {
    // ReportRateChanged turns the notice's first byte from 1 to 0 and the companion's WParam to 0,
    // while the second byte 3 is sent on.
    state_.ReportRateChanged = true;
    state_.ProfileNotice = {1, 3};
    service_.ApplySettings(Hooks());
    EXPECT_EQ(Mouse().ProfileNotices(), (std::vector<ProfileNotice>{{0, 3}}));
    EXPECT_EQ(companion_.Messages, (std::vector<Sent>{{7035, 0, 0}}));
    // A written Apply clears the flag, so the next Apply sends {1, 0}.
    EXPECT_FALSE(state_.ReportRateChanged);

    service_.ApplySettings(Hooks());
    EXPECT_EQ(Mouse().ProfileNotices().back(), (ProfileNotice{1, 0}));
}

TEST_F(ApplyServiceTest, FailedLevelReadStartsTheProfileAtTheFirstLevel) {
    dm_->FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex = 3;
    VirtualMouseFaults faults;
    // Answers cut to 4 bytes make the 32-byte level read fail.
    faults.ShortAnswerBytes = 4;
    Mouse().SetFaults(faults);
    const TApplyResult result = service_.ApplySettings(Hooks());
    EXPECT_TRUE(result.Written);
    EXPECT_FALSE(result.CPIIndexRead);
    // With no level read, the stored level is 0, not the profile's 3.
    EXPECT_EQ(StoredProfile(0)->ConfigInfo.CurrentCPIIndex, 0);
}

TEST_F(ApplyServiceTest, EncodingNoticesNameTheirSlot) {
    // 700 is not a known report rate, and 40000 is too large for the level 2 CPI of slot 0.
    dm_->FCurrentProfileInfo.ConfigInfo.ReportRate = 700;
    dm_->FCurrentProfileInfo.ConfigInfo.CPIState[2].CPIX = 40000;
    const TApplyResult result = service_.ApplySettings(Hooks());
    // The unknown rate is still written, as code 8.
    EXPECT_EQ(Mouse().Memory()[kReportRateAddress], 8);
    // The report rate belongs to no slot, so its notice has slot -1; the CPI notice names slot 0
    // and the level index 2.
    EXPECT_EQ(result.Notices,
              (std::vector<TApplyNotice>{{-1, {TEncodingIssue::ReportRateUnknown, 700}},
                                         {0, {TEncodingIssue::CPIValueTooLarge, 2}}}));
}

TEST_F(ApplyServiceTest, FailedSavesAreNotReportedAsSaved) {
    // The profile folder has become a file: no profile file can be written.
    const std::filesystem::path folder = documents_ / "Gaming Mouse Quorvane";
    std::filesystem::remove_all(folder);
    test::WriteFileBytes(folder, {1});
    const TApplyResult result = service_.ApplySettings(Hooks());
    EXPECT_FALSE(result.Saved);
    EXPECT_TRUE(result.Written) << "the mouse is written all the same";
    EXPECT_EQ(std::count(steps_.begin(), steps_.end(), TApplyStep::Saved), 0);
    // With no Saved step, handing the system settings becomes the first step.
    EXPECT_EQ(steps_.front(), TApplyStep::SystemSettingsHanded);
}

// The active profile byte and the companion's LParam carry the current stored
// profile, which differs from the slot when the set maps it elsewhere.
TEST_F(ApplyServiceTest, ApplyNamesTheCurrentStoredProfile) {
    // slotOneShows is the stored profile index mapped to group 1; ProfileIndex must return it.
    const struct {
        std::int32_t slotOneShows;
        int expected;
    } cases[] = {{1, 1}, {3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slotOneShows);
        // The set is written to the registry before the TDM is built, so the new TDM reads group 1
        // and its index at construction.
        auto group = std::make_unique<TProfileSettingGroup>(
            MakeFactoryProfileSet((documents_ / "Gaming Mouse Quorvane").u16string()));
        group->CurrentProfileGroup = 1;
        group->ProfileIndexOfProfileGroup[1] = c.slotOneShows;
        ASSERT_EQ(registry_.WriteValue(kDMRegistryRoot, kDMRegistryKeyPath,
                                       kProfileSettingGroupValueName, RegistryValueType::Binary,
                                       ToImage(*group)),
                  RegistryStatus::Ok);
        // A fresh TDM, companion, state and service for each case; hid_ and the mouse are shared,
        // so the transfer log grows across cases and is checked from its end.
        TDM dm(TDMDependencies{registry_, documents_.path(), "0409", [] { return kNow; },
                               [] { return TLiveOtherConfig{}; }});
        ASSERT_EQ(dm.ProfileIndex(), c.expected);
        RecordingCompanion companion;
        TApplyWindowState state;
        TApplyService service(dm, hid_, registry_, companion, state);

        ASSERT_TRUE(service.ApplySettings(Hooks()).Written);
        // The Apply ends with the active profile byte, apply state 1 and the notice.
        const std::vector<std::string> lines = test::SetLines(Mouse().TransferLog());
        // The last three lines are the active profile byte, apply state 1 and the notice.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[lines.size() - 3],
                  test::WriteLine(kActiveProfileAddress, {static_cast<std::uint8_t>(c.expected)}));
        EXPECT_EQ(Mouse().Memory()[kActiveProfileAddress], c.expected);
        EXPECT_EQ(companion.Messages, (std::vector<Sent>{{7035, 1, c.expected}}));
    }
}

TEST_F(ApplyServiceTest, SwitchWritesTheActiveSlotAndProfileID) {
    // Starts at 99 so a callback that is never called fails the check against 0.
    std::size_t transfersWhenReflected = 99;
    const TSwitchResult result =
        service_.SwitchProfile(1, [&] { transfersWhenReflected = Mouse().TransferLog().size(); });
    EXPECT_TRUE(result.Switched);
    EXPECT_TRUE(result.Saved);
    EXPECT_TRUE(result.ProfileIDStored);
    // The callback runs before any transfer reaches the mouse.
    EXPECT_EQ(transfersWhenReflected, 0u);
    EXPECT_EQ(dm_->ProfileGroupIndex(), 1);

    EXPECT_EQ(test::SetLines(Mouse().TransferLog()),
              (std::vector<std::string>{test::WriteLine(64, {1}), test::CommandLine({1, 1, 1})}));
    EXPECT_EQ(state_.ProfileNotice, (std::array<std::uint8_t, 2>{1, 1}));
    // The profile ID is stored as four bytes, low byte first.
    EXPECT_EQ(Stored(kProfileIDValueName), test::Bytes({1, 0, 0, 0}));
    EXPECT_EQ(companion_.Messages, (std::vector<Sent>{{7035, 1, 1}}));
}

TEST_F(ApplyServiceTest, SwitchOutsideTheSlotsDoesNothing) {
    // Only slots 0 and 1 switch; -1, 2 and 5 are refused before any transfer, registry write or
    // message.
    for (int slot : {-1, 2, 5}) {
        EXPECT_FALSE(service_.SwitchProfile(slot).Switched);
    }
    EXPECT_TRUE(Mouse().TransferLog().empty());
    EXPECT_FALSE(Stored(kProfileIDValueName));
    EXPECT_TRUE(companion_.Messages.empty());
}

TEST_F(ApplyServiceTest, ImmediateEditsReachTheMouse) {
    service_.PreviewLight({255, 0, 0, 2, 2, 9});
    service_.SendSensorLift(7);
    // Colours reach the preview as 255 minus each value, so {255, 0, 0} becomes 00 FF FF; the
    // preview has five bytes, so the sixth value 9 does not appear.
    EXPECT_EQ(Mouse().LightPreview(), (std::array<std::uint8_t, 5>{0x00, 0xFF, 0xFF, 2, 2}));
    EXPECT_EQ(Mouse().SensorLift(), 7);
}

} // namespace
} // namespace qv
