/*
 * Builds the factory contents of a stored profile, the profile set and the state record by writing
 * fixed values into records in place. Each Make* function zeroes a record with ZeroRecord and then
 * runs its Apply* step, so only the fields that step names get values. ApplyFactoryProfile places
 * the MakeUserRecordedMacro result twice, once as library macro 0 and once as button 6's macro
 * data. SetFunctionKind copies a function kind row into each factory button entry.
 */
#include "profiles/ProfileFactory.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "localisation/TextCodec.h"
#include "localisation/Translate.h"
#include "profiles/FunctionTable.h"
#include "profiles/NativePath.h"

namespace qv {
namespace {

// Macro action kinds and states used by the factory macro.
constexpr std::uint16_t kActionMouseButton = 1;
// The factory delays keep their milliseconds in VALUE1 with VALUE2 at 0, so Value() gives 6 or 15.
constexpr std::uint16_t kActionDelay = 6;
constexpr std::uint16_t kStatePress = 1;
constexpr std::uint16_t kStateRelease = 0;
constexpr std::uint8_t kLeftButton = 1;

// A left-button double click: press, 6 ms, release, 15 ms, press, 6 ms, release.
constexpr std::array<TMACROKEY, 7> kUserRecordedActions = {{
    {kActionMouseButton, kStatePress, kLeftButton, 1},
    {kActionDelay, 0, 6, 0},
    {kActionMouseButton, kStateRelease, kLeftButton, 1},
    {kActionDelay, 0, 15, 0},
    {kActionMouseButton, kStatePress, kLeftButton, 1},
    {kActionDelay, 0, 6, 0},
    {kActionMouseButton, kStateRelease, kLeftButton, 1},
}};

// Windows virtual-key codes of the factory single keys.
constexpr std::uint16_t kVirtualKeyLeftShift = 160;
constexpr std::uint16_t kVirtualKeyLeftControl = 162;
constexpr std::uint16_t kVirtualKeyLeftAlt = 164;

// The function kind row of each factory button entry 0..8.
constexpr std::array<int, 9> kFactoryButtonFunctions = {
    kFunctionIndexClick,     kFunctionIndexRightClick,  kFunctionIndexMiddleButton,
    kFunctionIndexSingleKey, kFunctionIndexSingleKey,   kFunctionIndexSingleKey,
    kFunctionIndexMacroPlay, kFunctionIndexMacroRecord, kFunctionIndexDPISwitch,
};

// Button entries whose leading data the restore clears.
constexpr int kClearedButtonEntries = 10;

constexpr std::int32_t kFactoryButtonCount = 7;
constexpr std::uint16_t kFactoryWheelLines = 3;
constexpr std::uint16_t kFactoryDoubleClickMs = 550;
constexpr std::uint16_t kFactoryPointerSpeed = 10;
constexpr std::uint16_t kFactoryReportRate = 125;
constexpr std::uint16_t kFactoryCPILevelCount = 4;
constexpr std::int32_t kFactoryCurrentCPIIndex = 1;
constexpr std::array<std::uint16_t, 4> kFactoryCPI = {1000, 2000, 4000, 8200};
// Clears levels 0..9 of the 11 CPIState slots.
constexpr int kClearedCPILevels = 10; // level 10 is carried along
// BREATH_SECOND is not part of the restore: the window writes it with the light.
constexpr TLEDCONFIG kFactoryLight = {255, 0, 0, 2, 2, 0};

// Dereferences the optional without a check, so functionIndex must lie in 0..36. Every index in
// kFactoryButtonFunctions is one of the named rows. The row's Caption is not stored.
void SetFunctionKind(TBUTTONFUNCINFO& entry, int functionIndex) {
    const TFunctionKindRow row = *FunctionKindRow(functionIndex);
    entry.FunctionIndex = static_cast<std::uint16_t>(row.FunctionIndex);
    entry.FunctionType = row.FunctionType;
    entry.FunctionCode = row.FunctionCode;
    entry.MenuID = row.MenuID;
}

// A folder text needs its terminator: a full field would read as a longer path
// wherever the next bytes are not zero.
template <std::size_t N> bool WriteWholeText(char16_t (&field)[N], std::u16string_view text) {
    // The text must be shorter than N so that the terminator also fits. A 1023-unit text fits a
    // 1024-unit field, and a 1024-unit text is written as an empty text.
    const bool fits = text.size() < N;
    WriteText(field, fits ? text : std::u16string_view{});
    return fits;
}

} // namespace

// Starting from zero leaves Version, HaveErrors and MacroUse at 0, and action slots 7..127 empty.
// A name of 50 units or more fills the whole field with no terminator, which ReadText accepts.
TMACROKEYINFO MakeUserRecordedMacro() {
    auto macro = ZeroRecord<TMACROKEYINFO>();
    const std::u16string name = Utf8ToUtf16(Translate(kUserRecordedMacroName));
    WriteText(macro.szMacroName, CutText(name, kMacroNameCapacity));
    for (std::size_t i = 0; i < kUserRecordedActions.size(); ++i)
        macro.MacroList[i] = kUserRecordedActions[i];
    macro.MacroListCount = static_cast<std::int32_t>(kUserRecordedActions.size());
    macro.nAutoAddDelay = 1;
    macro.nLoopCount = 0;
    macro.nMacroIndex = 0;
    return macro;
}

void ApplyFactoryProfile(TMouseProfileInfo& profile, double nowAsDays) {
    TMOUSECONFIGINFO& config = profile.ConfigInfo;
    TMACROKEYINFOLIST& library = profile.MacroKeyInfoList;

    profile.ProfileHeader.FProfileUID.SetDataTime(nowAsDays);
    profile.ProfileHeader.FFileVersion = kProfileFileVersion;
    config.ButtonCount = kFactoryButtonCount;

    // The library becomes the one factory macro; the records behind it are no
    // longer part of it but keep their bytes.
    const TMACROKEYINFO macro = MakeUserRecordedMacro();
    library.MacroInfos[0] = macro;
    library.nMacroInfoCount = 1;

    // Zeroes bytes 0..3751 of entries 0..9, from Reserved1 through Padding2, including SingleKey,
    // MacroKeyInfo and ButtonMask. The function fields stay as they were. Entries 0..8 get new
    // function fields below, and entry 9 keeps its old ones.
    for (int i = 0; i < kClearedButtonEntries; ++i)
        std::memset(&config.ButtonFuncInfo[i], 0, offsetof(TBUTTONFUNCINFO, ButtonIndex));
    for (std::size_t i = 0; i < kFactoryButtonFunctions.size(); ++i) {
        TBUTTONFUNCINFO& entry = config.ButtonFuncInfo[i];
        entry.ButtonIndex = static_cast<std::uint16_t>(i);
        SetFunctionKind(entry, kFactoryButtonFunctions[i]);
    }
    // These key values must come after the clearing, or the memset would erase them.
    config.ButtonFuncInfo[3].SingleKey = {kVirtualKeyLeftControl, 0};
    config.ButtonFuncInfo[4].SingleKey = {kVirtualKeyLeftShift, 0};
    config.ButtonFuncInfo[5].SingleKey = {kVirtualKeyLeftAlt, 0};
    // A copy of the same macro that sits at library position 0.
    config.ButtonFuncInfo[6].MacroKeyInfo = macro;
    config.ButtonFuncInfo[6].MacroKeyInfo.nMacroIndex = 0;
    // Button 7 gives 1 << 7, so the bytes are {0x80, 0, 0}. Because 7 lies in 0..23, the optional
    // holds a value.
    const auto mask = *ButtonMaskOf(7);
    std::memcpy(config.ButtonFuncInfo[7].ButtonMask, mask.data(), mask.size());

    config.VWheelSpeed = kFactoryWheelLines;
    config.DoubleClickSpeed = kFactoryDoubleClickMs;
    config.PointerSpeed = kFactoryPointerSpeed;
    config.ReportRate = kFactoryReportRate;
    config.CPILevel = kFactoryCPILevelCount;
    config.PointerAcceleration = 0;
    // The fields are set one by one so that BREATH_SECOND keeps its byte. A whole-struct
    // assignment would overwrite it with 0.
    config.LEDConfig.R = kFactoryLight.R;
    config.LEDConfig.G = kFactoryLight.G;
    config.LEDConfig.B = kFactoryLight.B;
    config.LEDConfig.BRIGHT_LEVEL = kFactoryLight.BRIGHT_LEVEL;
    config.LEDConfig.BREATH_SPEED = kFactoryLight.BREATH_SPEED;

    // Levels 0..3 get the same X and Y with Enabled 1, and UseDiffentXY is set to 1 for those four
    // only. UseDiffentXY 4..10 and level 10 keep their bytes.
    for (int i = 0; i < kClearedCPILevels; ++i)
        config.CPIState[i] = {0, 0, 0};
    for (std::size_t i = 0; i < kFactoryCPI.size(); ++i) {
        config.CPIState[i] = {kFactoryCPI[i], kFactoryCPI[i], 1};
        config.UseDiffentXY[i] = 1;
    }
    config.CurrentCPIIndex = kFactoryCurrentCPIIndex;
}

TMouseProfileInfo MakeFactoryProfile(double nowAsDays) {
    auto profile = ZeroRecord<TMouseProfileInfo>();
    ApplyFactoryProfile(profile, nowAsDays);
    return profile;
}

// Profile 0 gives "LK3Profile1.pfd", 15 units, which fits the 21-unit field.
std::u16string FactoryProfileFileName(int profileIndex) {
    return u"LK3Profile" + Utf8ToUtf16(std::to_string(profileIndex + 1)) + u".pfd";
}

std::u16string FactoryMacroFolderName(int profileIndex) {
    return u"LK3Profile" + Utf8ToUtf16(std::to_string(profileIndex + 1)) + u"_Macros";
}

// The &= operator does not short-circuit, so every field is written even after an earlier failure.
// With folder "/d/Q", profile 0's macro folder becomes "/d/Q/LK3Profile1_Macros". The macro text
// is 19 units longer, so a folder of 1005..1023 units is stored while its macro folder is stored
// empty.
bool ApplyFactoryProfileSet(TProfileSettingGroup& group, std::u16string_view profileFolder) {
    bool foldersFit = true;
    for (int n = 0; n < kStoredProfileCount; ++n) {
        TPROFILESETTINGINFO& entry = group.ProfileSettingList[n];
        entry.EntryFlag = 0;
        entry.StorageKind = 0;
        WriteText(entry.ProfileFileName, FactoryProfileFileName(n));
        WriteText(entry.RegistryKeyPath, kFactoryRegistryKeyPath);
        foldersFit &= WriteWholeText(entry.ProfileFolder, profileFolder);
        foldersFit &= WriteWholeText(entry.MacroFolder,
                                     JoinNativePath(profileFolder, FactoryMacroFolderName(n)));
    }
    // Group 0 becomes current, with slot 0 on profile 0 and slot 1 on profile 1.
    group.CurrentProfileGroup = 0;
    group.ProfileIndexOfProfileGroup[0] = 0;
    group.ProfileIndexOfProfileGroup[1] = 1;
    return foldersFit;
}

TProfileSettingGroup MakeFactoryProfileSet(std::u16string_view profileFolder) {
    auto group = ZeroRecord<TProfileSettingGroup>();
    (void)ApplyFactoryProfileSet(group, profileFolder);
    return group;
}

// The comparison is exact, so "0804" gives 1 and any other spelling falls to 0.
std::uint8_t FactoryLanguageIndex(std::string_view osDefaultLanguageShortId) {
    if (osDefaultLanguageShortId == "0804")
        return 1;
    if (osDefaultLanguageShortId == "0404")
        return 2;
    if (osDefaultLanguageShortId == "0419")
        return 3;
    return 0;
}

// Only the first unit of each ProfileFolder is set to the terminator. The other texts of each
// entry keep their bytes.
void ApplyFactoryStateRecord(TALLGAMESINFO& state, std::string_view osDefaultLanguageShortId) {
    for (TPROFILESETTINGINFO& entry : state.Allgameset) {
        entry.EntryFlag = 0;
        entry.StorageKind = 0;
        WriteText(entry.ProfileFolder, u"");
    }
    state.Allgameset[0].EntryFlag = 1;
    state.CurrentGame = 0;
    state.CurrentLanguage = FactoryLanguageIndex(osDefaultLanguageShortId);
}

TALLGAMESINFO MakeFactoryStateRecord(std::string_view osDefaultLanguageShortId) {
    auto state = ZeroRecord<TALLGAMESINFO>();
    ApplyFactoryStateRecord(state, osDefaultLanguageShortId);
    return state;
}

} // namespace qv
