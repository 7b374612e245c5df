// Slot and profile switches, the save operations, the recorded macro and the
// stored current slot.
#include "DMFixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Every test starts with five profiles planted, the one at index n marked n+1, and a manager
// created over them; before any switch the current profile is index 0, in slot 0.
class DMSwitchSave : public DMFixture {
protected:
    void SetUp() override {
        for (int n = 0; n < 5; ++n)
            Plant(ValueName(n), Image(*MarkedProfile(static_cast<std::uint8_t>(n + 1))));
        dm = Create();
    }

    // Index n is zero based and value names are one based: 0 gives "LK3Profile1.pfd".
    static std::string ValueName(int n) { return "LK3Profile" + std::to_string(n + 1) + ".pfd"; }

    std::unique_ptr<TDM> dm;
};

TEST_F(DMSwitchSave, SlotSwitchFollowsTheProfileSet) {
    // A slot switch also selects the slot's profile, here profile 1, and records it in both the
    // group record and the state record's current game.
    ASSERT_TRUE(dm->SwitchToProfileGroup(1));
    EXPECT_EQ(dm->ProfileGroupIndex(), 1);
    EXPECT_EQ(dm->ProfileIndex(), 1);
    EXPECT_EQ(dm->FProfileSettingGroup.CurrentProfileGroup, 1);
    EXPECT_EQ(dm->FAllProfileSettingInfo.CurrentGame, 1);
    auto stored = std::make_unique<TMouseProfileInfo>();
    ASSERT_TRUE(dm->ReadProfileInfo(*stored, 1));
    EXPECT_TRUE(SameBytes(dm->FCurrentProfileInfo, *stored));
    // Profile 1 is the one marked 2, so its sensor lift reads 2.
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.Sensorlift.SensorLift, 2);
}

TEST_F(DMSwitchSave, SwitchesOutsideTheirRangeChangeNothing) {
    ASSERT_TRUE(dm->SwitchToProfile(3));
    // This unsaved edit must survive every refused call below: a failed switch reloads nothing.
    dm->FCurrentProfileInfo.ConfigInfo.PointerSpeed = 17;
    const auto before = std::make_unique<TMouseProfileInfo>(dm->FCurrentProfileInfo);
    // Only slots 0 and 1 and profiles 0 to 4 are valid; the extremes of int are tried so that no
    // index arithmetic can wrap into range.
    for (const int slot : {2, -1, INT_MAX, INT_MIN})
        EXPECT_FALSE(dm->SwitchToProfileGroup(slot)) << slot;
    for (const int profile : {5, -1, INT_MAX, INT_MIN})
        EXPECT_FALSE(dm->SwitchToProfile(profile)) << profile;
    // The scratch record starts as zeros, so any partial copy by a refused read would show.
    auto scratch = std::make_unique<TMouseProfileInfo>(ZeroRecord<TMouseProfileInfo>());
    for (const int profile : {5, -1})
        EXPECT_FALSE(dm->ReadProfileInfo(*scratch, profile)) << profile;
    EXPECT_TRUE(SameBytes(*scratch, ZeroRecord<TMouseProfileInfo>()));
    EXPECT_EQ(dm->ProfileGroupIndex(), 0);
    EXPECT_EQ(dm->ProfileIndex(), 3);
    EXPECT_EQ(dm->FProfileSettingGroup.CurrentProfileGroup, 0);
    EXPECT_EQ(dm->FAllProfileSettingInfo.CurrentGame, 3);
    EXPECT_TRUE(SameBytes(dm->FCurrentProfileInfo, *before));
    // Slot 1 maps to profile 1; a slot out of range gives 0 rather than failing.
    EXPECT_EQ(dm->StoredProfileOfSlot(1), 1);
    for (const int slot : {2, -1, INT_MAX})
        EXPECT_EQ(dm->StoredProfileOfSlot(slot), 0) << slot;
    EXPECT_TRUE(TDM::IsProfileGroupIndexInRange(0));
    EXPECT_TRUE(TDM::IsProfileGroupIndexInRange(1));
    EXPECT_FALSE(TDM::IsProfileGroupIndexInRange(2));
    EXPECT_FALSE(TDM::IsProfileGroupIndexInRange(-1));
}

TEST_F(DMSwitchSave, SwitchDropsUnsavedEditsAndSaveBackKeepsThem) {
    // The edit is made without saving back, so switching away and back reloads profile 0's stored
    // speed of 10.
    dm->FCurrentProfileInfo.ConfigInfo.PointerSpeed = 17;
    ASSERT_TRUE(dm->SwitchToProfile(1));
    ASSERT_TRUE(dm->SwitchToProfile(0));
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.PointerSpeed, 10);

    dm->FCurrentProfileInfo.ConfigInfo.PointerSpeed = 17;
    // Saving back copies the edit into the manager's list in memory, so the next reload of profile
    // 0 keeps 17.
    dm->SaveBackToCurrentProfileInfo();
    ASSERT_TRUE(dm->SwitchToProfile(1));
    ASSERT_TRUE(dm->SwitchToProfile(0));
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.PointerSpeed, 17);
    // Memory only: the registry still holds the old profile.
    auto stored = MarkedProfile(1);
    EXPECT_EQ(Stored(ValueName(0)), Image(*stored));
}

TEST_F(DMSwitchSave, SavesReachTheRegistryAndTheFiles) {
    dm->FCurrentProfileInfo.ConfigInfo.PointerSpeed = 17;
    // Saving the current profile to the registry writes the edit into value "LK3Profile1.pfd" in
    // full.
    ASSERT_TRUE(dm->SaveCurrentProfileInfoToRegistry());
    auto expected = MarkedProfile(1);
    expected->ConfigInfo.PointerSpeed = 17;
    EXPECT_EQ(Stored(ValueName(0)), Image(*expected));

    ASSERT_TRUE(dm->SaveCurrentProfileInfoToFile());
    EXPECT_EQ(ReadFileBytes(ProfileFolder() / "LK3Profile1.pfd"), Image(*expected));

    // The other four files are written from the list, each with its own marked profile.
    ASSERT_TRUE(dm->SaveBackAllProfileInfoToFile());
    for (int n = 1; n < 5; ++n)
        EXPECT_EQ(ReadFileBytes(ProfileFolder() / ValueName(n)),
                  Image(*MarkedProfile(static_cast<std::uint8_t>(n + 1))))
            << n;

    // With registry writes refused, every save that reaches the registry, the combined ones
    // included, must report false instead of passing silently.
    registry.SetWritesRefused(true);
    EXPECT_FALSE(dm->SaveBackAllProfileInfoToRegistry());
    EXPECT_FALSE(dm->SaveBackAllProfileInfo());
    EXPECT_FALSE(dm->SaveCurrentProfileInfoToRegistry());
    EXPECT_FALSE(dm->SaveProfileGroupSettingInfoToRegistry());
    EXPECT_FALSE(dm->SaveBackAllProfileSettingInfo());
    registry.SetWritesRefused(false);

    // No temporary file is left beside the profiles.
    for (const auto& entry : fs::directory_iterator(ProfileFolder()))
        EXPECT_TRUE(entry.is_directory() || entry.path().extension() == ".pfd") << entry.path();
}

TEST_F(DMSwitchSave, CurrentProfileGoesToAFileOfTheCallersChoice) {
    dm->FCurrentProfileInfo.ConfigInfo.PointerSpeed = 17; // not written back first
    const fs::path file = documents / "new folder" / "mine.pfd";
    // The file is written from the saved list, so the edit to speed 17, never saved back, is not
    // in it.
    ASSERT_TRUE(dm->SaveCurrentProfileInfoToFile(file.string()));
    EXPECT_EQ(ReadFileBytes(file), Image(*MarkedProfile(1)));
    // This deeper path makes the call return false.
    EXPECT_FALSE(dm->SaveCurrentProfileInfoToFile((documents / "a/b/c.pfd").string()));
}

TEST_F(DMSwitchSave, SettingRecordsAreSavedWithTheCurrentProfile) {
    // Switching to slot 1 makes profile 1 current; saving the state record sets current game to 1
    // and drops the 4 written here, while language 3 is kept.
    ASSERT_TRUE(dm->SwitchToProfileGroup(1));
    dm->FAllProfileSettingInfo.CurrentLanguage = 3;
    dm->FAllProfileSettingInfo.CurrentGame = 4; // overwritten by the current profile
    ASSERT_TRUE(dm->SaveBackAllProfileSettingInfo());
    auto state = MakeFactoryStateRecord("0409");
    state.CurrentGame = 1;
    state.CurrentLanguage = 3;
    EXPECT_EQ(Stored("LK3PROFILE.pfd"), Image(state));

    // This copy is in memory only; the registry value still equals the factory set until the group
    // record is saved, which then stores slot 1.
    dm->SaveBackToProfileGroupSettingInfo();
    auto group = FactorySet();
    EXPECT_EQ(Stored("LK3ProfileSettingGroup.pfd"), Image(*group)) << "memory only until saved";
    ASSERT_TRUE(dm->SaveProfileGroupSettingInfoToRegistry());
    group->CurrentProfileGroup = 1;
    EXPECT_EQ(Stored("LK3ProfileSettingGroup.pfd"), Image(*group));
}

TEST_F(DMSwitchSave, RecordedMacroIsNotReadAtCreation) {
    auto macro = MakeUserRecordedMacro();
    macro.nLoopCount = 3;
    Plant("RecordRPROFILE.pfd", Image(macro));
    // The planted macro is in the registry before creation, yet the new manager's record stays all
    // zeros until the load is asked for.
    const auto fresh = Create();
    EXPECT_TRUE(SameBytes(fresh->FRecordMacroInfo, ZeroRecord<TMACROKEYINFO>()))
        << "only the companion's message reads it";
    ASSERT_TRUE(fresh->LoadRecordMacroInfoFromRegistry());
    EXPECT_TRUE(SameBytes(fresh->FRecordMacroInfo, macro));
}

TEST_F(DMSwitchSave, RecordedMacroIsReadWhenAsked) {
    const std::vector<std::uint8_t> before = Image(dm->FRecordMacroInfo);
    // With nothing planted, the load fails and leaves the record as it was.
    EXPECT_FALSE(dm->LoadRecordMacroInfoFromRegistry());
    EXPECT_EQ(Image(dm->FRecordMacroInfo), before);

    auto macro = MakeUserRecordedMacro();
    macro.nLoopCount = 3;
    // A four-byte value with distinct bytes shows that the byte order survives the round trip.
    macro.ErrorCount = 0x01020304;
    Plant("RecordRPROFILE.pfd", Image(macro));
    ASSERT_TRUE(dm->LoadRecordMacroInfoFromRegistry());
    EXPECT_TRUE(SameBytes(dm->FRecordMacroInfo, macro));

    // A short value is completed with zeros, never with the macro before it.
    std::vector<std::uint8_t> shortImage = Image(macro);
    // An 800-byte value is planted after a full macro was loaded; the bytes past 800 must come out
    // zero, not left over from that macro.
    shortImage.resize(800);
    Plant("RecordRPROFILE.pfd", shortImage);
    ASSERT_TRUE(dm->LoadRecordMacroInfoFromRegistry());
    shortImage.resize(kMacroKeyInfoSize, 0);
    EXPECT_EQ(Image(dm->FRecordMacroInfo), shortImage);
}

TEST_F(DMSwitchSave, CurrentSlotIsStoredOnlyUnderAnExistingKey) {
    // The current slot is written as the DWORD "ProfileID" under the program's key.
    ASSERT_TRUE(StoreProfileIndex(registry, 1));
    EXPECT_EQ(registry.ReadDWord(kDMRegistryRoot, kDMRegistryKeyPath, "ProfileID").value, 1u);

    MemoryRegistry empty;
    // On a registry without that key the store fails and creates no key.
    EXPECT_FALSE(StoreProfileIndex(empty, 1));
    EXPECT_FALSE(empty.KeyExists(kDMRegistryRoot, kDMRegistryKeyPath));
}

} // namespace
} // namespace qv::test
