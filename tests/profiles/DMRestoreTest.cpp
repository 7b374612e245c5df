// Restoring factory values in place: the named fields return, every other
// byte of the profile stays.
#include "DMFixture.h"

#include "localisation/Translate.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

using DMRestore = DMFixture;

// An edited profile: factory fields changed and bytes the factory values do
// not name set as well.
std::unique_ptr<TMouseProfileInfo> EditedProfile(std::uint8_t mark) {
    // Each of the five planted profiles is built from this with its own mark (1 to 5), so any byte
    // read back shows which stored profile it came from.
    auto profile = std::make_unique<TMouseProfileInfo>(MakeFactoryProfile(1.0));
    TMOUSECONFIGINFO& config = profile->ConfigInfo;
    config.Sensorlift.SensorLift = 5;
    // The first field of CPI entry 10 holds the mark, and the restore must leave it: profile 2
    // still reads 2 there afterwards, while entry 2's value returns to 4000.
    config.CPIState[10] = {mark, 600, 1};
    config.CPIState[2] = {50, 50, 0};
    config.ButtonFuncInfo[12].FunctionIndex = 31;
    config.ButtonFuncInfo[1].FunctionIndex = 36;
    config.ButtonFuncInfo[1].ButtonMask[0] = 0x7F; // data, cleared by the restore
    config.ButtonFuncInfo[9].MenuID = 77;          // past the data: kept
    config.ReportRate = 1000;
    config.LEDConfig = {1, 2, 3, 0, 0, 9};
    config.ButtonCount = 9;
    config.UseDiffentXY[5] = 1;
    profile->MacroKeyInfoList.nMacroInfoCount = 3;
    profile->MacroKeyInfoList.MacroInfos[2].nLoopCount = mark;
    // 0x0102 is 258; the restore writes its own version, so the assertion below expects 259 and
    // not the edited value.
    profile->ProfileHeader.FFileVersion = 0x0102;
    profile->ProfileHeader.FFileName[3] = mark;
    profile->OtherConfig.ShowCapsLock = mark;
    return profile;
}

// The restore's result, worked out independently of the manager.
std::unique_ptr<TMouseProfileInfo> Restored(const TMouseProfileInfo& edited) {
    // The expectation applies the factory values straight to a copy of the edit, with the
    // fixture's fixed time, so the manager's result must match it in every byte, not just in the
    // fields checked one by one.
    auto expected = std::make_unique<TMouseProfileInfo>(edited);
    ApplyFactoryProfile(*expected, kTestNow);
    return expected;
}

TEST_F(DMRestore, CurrentProfileKeepsWhatTheFactoryValuesDoNotName) {
    // Value n holds the profile marked n+1; slot 1 makes stored profile 1 current, which is the
    // one marked 2.
    for (int n = 0; n < 5; ++n)
        Plant("LK3Profile" + std::to_string(n + 1) + ".pfd",
              Image(*EditedProfile(static_cast<std::uint8_t>(n + 1))));
    const auto dm = Create();
    ASSERT_TRUE(dm->SwitchToProfileGroup(1));

    // Only the in-memory current profile is changed here; the checks after the field assertions
    // show that neither the other stored profiles nor the registry value change.
    dm->RestoreCurrentProfileInfoToDefault();

    const auto expected = Restored(*EditedProfile(2));
    EXPECT_TRUE(SameBytes(dm->FCurrentProfileInfo, *expected));
    const TMOUSECONFIGINFO& config = dm->FCurrentProfileInfo.ConfigInfo;
    // Sensor lift is not one of the factory fields, so the edited 5 stays, while report rate (1000
    // to 125) and macro count (3 to 1) return to their factory values.
    EXPECT_EQ(config.Sensorlift.SensorLift, 5);
    EXPECT_EQ(config.CPIState[10].CPIX, 2);
    EXPECT_EQ(config.CPIState[2].CPIX, 4000);
    EXPECT_EQ(config.ButtonFuncInfo[12].FunctionIndex, 31);
    EXPECT_EQ(config.ButtonFuncInfo[1].FunctionIndex, 1);
    EXPECT_EQ(config.ButtonFuncInfo[9].MenuID, 77);
    EXPECT_EQ(config.ReportRate, 125);
    EXPECT_EQ(dm->FCurrentProfileInfo.MacroKeyInfoList.nMacroInfoCount, 1);
    // The macro count falls back to 1, but the entry at index 2, past that count, keeps its loop
    // count of 2.
    EXPECT_EQ(dm->FCurrentProfileInfo.MacroKeyInfoList.MacroInfos[2].nLoopCount, 2);
    EXPECT_EQ(dm->FCurrentProfileInfo.ProfileHeader.FFileVersion, 259);
    // The profile's identifier takes the restore's time, which the fixture fixes at kTestNow.
    EXPECT_EQ(dm->FCurrentProfileInfo.ProfileHeader.FProfileUID.DataTime(), kTestNow);

    // The other profiles and the registry are untouched.
    auto other = std::make_unique<TMouseProfileInfo>();
    // Profile 0 is read from the manager's list and still equals the edit marked 1; profile 2's
    // registry value still holds the edit, not the restored bytes.
    ASSERT_TRUE(dm->ReadProfileInfo(*other, 0));
    EXPECT_TRUE(SameBytes(*other, *EditedProfile(1)));
    EXPECT_EQ(Stored("LK3Profile2.pfd"), Image(*EditedProfile(2)));
}

TEST_F(DMRestore, AllProfilesAreRestoredInPlace) {
    for (int n = 0; n < 5; ++n)
        Plant("LK3Profile" + std::to_string(n + 1) + ".pfd",
              Image(*EditedProfile(static_cast<std::uint8_t>(n + 1))));
    const auto dm = Create();
    ASSERT_TRUE(dm->SwitchToProfile(3));
    // Switching to profile 3 loads the profile marked 4.
    dm->FCurrentProfileInfo.ConfigInfo.Sensorlift.SensorLift = 30; // not saved back: lost

    // Each of the five stored profiles is restored from its own edited bytes, so every one keeps
    // its own mark.
    dm->RestoreAllProfileInfoToDefault();

    for (int n = 0; n < 5; ++n) {
        auto stored = std::make_unique<TMouseProfileInfo>();
        ASSERT_TRUE(dm->ReadProfileInfo(*stored, n));
        EXPECT_TRUE(SameBytes(*stored, *Restored(*EditedProfile(static_cast<std::uint8_t>(n + 1)))))
            << n;
    }
    // The current profile is reloaded from the restored list, so the unsaved sensor lift of 30 is
    // gone and the index stays at 3.
    EXPECT_TRUE(SameBytes(dm->FCurrentProfileInfo, *Restored(*EditedProfile(4))));
    EXPECT_EQ(dm->ProfileIndex(), 3);
}

TEST_F(DMRestore, FactoryMacroIsNamedInTheActiveLanguage) {
    const auto dm = Create();
    // The translation is active only while the restore runs; it is cleared before the names are
    // read, so the translated text must already be written into the records.
    SetActiveTranslationList(TranslationList{{"User Recorded", "Записано пользователем"}});
    dm->RestoreCurrentProfileInfoToDefault();
    SetActiveTranslationList(std::nullopt);
    // The same translated name appears in macro entry 0 and in the macro data of button 6.
    EXPECT_EQ(ReadText(dm->FCurrentProfileInfo.MacroKeyInfoList.MacroInfos[0].szMacroName),
              u"Записано пользователем");
    EXPECT_EQ(
        ReadText(dm->FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo[6].MacroKeyInfo.szMacroName),
        u"Записано пользователем");
}

} // namespace
} // namespace qv::test
