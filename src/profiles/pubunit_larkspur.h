// The byte-exact records of the program's persistent state.
//
// Every registry value, .pfd file, .macro file and device memory block is one
// of these records copied byte for byte. The structs use natural alignment with
// the padding spelled out as fields, and every offset is checked below, so the
// struct is the storage format. Reserved fields are plain bytes that are only
// ever copied.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

static_assert(std::endian::native == std::endian::little,
              "record images are little-endian and are copied as raw bytes");

namespace qv {

// Record sizes: stored images are exactly these sizes.
inline constexpr std::size_t kProfileHeaderSize = 72;
inline constexpr std::size_t kMouseProfileInfoSize = 109816;
inline constexpr std::size_t kMouseConfigInfoSize = 84120;
inline constexpr std::size_t kButtonFuncInfoSize = 3772;
inline constexpr std::size_t kMacroKeyInfoSize = 892;
inline constexpr std::size_t kMacroKeyInfoListSize = 18736;
inline constexpr std::size_t kProfileSettingGroupSize = 30964;
inline constexpr std::size_t kAllGamesInfoSize = 30954;
inline constexpr std::size_t kProfileSettingInfoSize = 6190;

inline constexpr std::int32_t kProfileFileVersion = 259; // 0x103
inline constexpr std::uint32_t kMacroValidVersion = 259;

inline constexpr int kButtonFuncCount = 15; // entries in ButtonFuncInfo
inline constexpr int kCPILevelSlots = 11;   // entries in CPIState
inline constexpr int kMacroActionCapacity = 128;
inline constexpr int kMacroLibraryCapacity = 21;
inline constexpr int kMacroNameCapacity = 50; // UTF-16 code units
inline constexpr int kStoredProfileCount = 5;
inline constexpr int kProfileSlotCount = 2;

// Three views of the same eight bytes: raw, and a day count since
// 1899-12-30 00:00 whose fraction is the time of day.
struct alignas(8) TProfileUIDData {
    std::uint8_t RawData[8];

    double DataTime() const {
        double value;
        std::memcpy(&value, RawData, sizeof value);
        return value;
    }
    void SetDataTime(double value) { std::memcpy(RawData, &value, sizeof value); }
};

struct TProfileHeader {
    std::int32_t FFileVersion;
    std::uint8_t FFileType[8];  // reserved
    std::uint8_t FFileName[44]; // reserved
    std::uint32_t FProfileSize; // reserved
    std::uint8_t Padding1[4];
    TProfileUIDData FProfileUID;
};

struct TFUNCTIONLIST {
    std::uint8_t FunctionInfo[800]; // reserved
};

struct TSINGLEKEYINFO {
    std::uint16_t nKeyValue1; // Windows virtual-key code
    std::uint16_t nKey1Extended;
};

struct TCOMBOKEYINFO {
    std::uint16_t nKeyValue1;
    std::uint16_t nKey1Extended;
    std::uint16_t nKeyValue2;
    std::uint16_t nKey2Extended;
    std::uint16_t nModifier; // 1 Alt, 2 Ctrl, 4 Shift, 8 Win
};

struct THID_CODE_INFO {
    std::uint16_t nKeyValue1; // HID usage
    std::uint16_t nKeyValue2;
    std::uint16_t nModifier;
};

// One macro action. The two value bytes carry a different name for each kind
// (MouseKeyValue, nKeyValue, DELAY_L, LOOP_L, ...); together they form one
// 16-bit value, low byte first.
struct TMACROKEY {
    std::uint16_t nKeyType;
    std::uint16_t nKeyState;
    std::uint8_t VALUE1;
    std::uint8_t VALUE2;

    std::uint16_t Value() const { return static_cast<std::uint16_t>(VALUE2 << 8 | VALUE1); }
    void SetValue(std::uint16_t v) {
        VALUE1 = static_cast<std::uint8_t>(v & 0xFF);
        VALUE2 = static_cast<std::uint8_t>(v >> 8);
    }
};

struct TMACROKEYINFO {
    TMACROKEY MacroList[kMacroActionCapacity];
    std::int32_t MacroListCount;
    std::uint16_t nAutoAddDelay;
    std::uint16_t nLoopCount;
    std::uint16_t nMacroIndex;
    std::uint8_t MacroUse; // reserved
    std::uint8_t Padding1;
    char16_t szMacroName[kMacroNameCapacity];
    std::uint32_t Version;
    std::int32_t HaveErrors;
    std::int32_t ErrorCount;
};

struct TMACROKEYINFOLIST {
    TMACROKEYINFO MacroInfos[kMacroLibraryCapacity];
    std::uint16_t nMacroInfoCount;
    std::uint8_t Padding1[2];
};

struct TMACROINFOLIST_TO_DEVICE {
    TMACROKEYINFO MacroInfos[5];
    std::uint16_t nMacroInfoCount;
    std::uint8_t Padding1[2];
};

struct TBUTTONFUNCINFO {
    std::uint16_t Reserved1;
    TSINGLEKEYINFO SingleKey; // function code 16
    TCOMBOKEYINFO ComboKey;   // function code 15
    THID_CODE_INFO HidCode;   // function code 14
    std::uint8_t Padding1[2];
    TMACROKEYINFO MacroKeyInfo; // function code 17
    std::uint16_t ParamWord1;   // function code 18
    std::uint16_t ParamWord2;   // function code 18
    std::uint8_t Reserved2[4];
    std::int32_t ParamValue; // function codes 11 and 12
    std::uint8_t Reserved3[2820];
    std::uint8_t ButtonMask[3]; // function code 19, 24-bit little-endian
    std::uint8_t Padding2;
    std::uint16_t ButtonIndex;
    std::uint16_t FunctionIndex;
    std::uint8_t FunctionType;
    std::uint8_t Padding3[3];
    std::int32_t FunctionCode;
    std::int32_t MenuID;
    std::uint8_t Reserved4[4];
};

struct TCPILEVELINFO {
    std::uint16_t CPIX;
    std::uint16_t CPIY;
    std::uint16_t Enabled;
};

struct TLEDCONFIG {
    std::uint8_t R;
    std::uint8_t G;
    std::uint8_t B;
    std::uint8_t BRIGHT_LEVEL;
    std::uint8_t BREATH_SPEED;
    std::uint8_t BREATH_SECOND;
};

struct TSENSORLIFT {
    std::uint8_t SensorLift; // 0 to 32
};

struct TPROFILE_MACRO_PATH {
    std::uint8_t FilePath[1026]; // reserved
};

struct TMOUSECONFIGINFO {
    TBUTTONFUNCINFO ButtonFuncInfo[kButtonFuncCount];
    TBUTTONFUNCINFO VWheelButtonFuncInfo[2]; // reserved
    TBUTTONFUNCINFO HWheelButtonFuncInfo[2]; // reserved
    std::uint16_t VWheelType;                // reserved
    std::uint16_t HWheelType;                // reserved
    std::uint16_t VWheelSpeed;
    std::uint16_t HWheelSpeed; // reserved
    std::uint16_t DoubleClickSpeed;
    std::uint16_t PointerSpeed;
    std::uint16_t PointerAcceleration;
    std::uint16_t UseSystemPointerSpeedSetting; // reserved
    std::uint16_t ReportRate;
    std::uint8_t Padding1[2];
    std::int32_t CurrentCPIIndex;
    std::uint16_t CurrentCPIX; // reserved
    std::uint16_t CurrentCPIY; // reserved
    std::uint16_t MinCPI;      // reserved
    std::uint16_t MaxCPI;      // reserved
    std::uint16_t UseDiffentXY[kCPILevelSlots];
    std::uint16_t UseCPIOnScreenFlyShow; // reserved
    TCPILEVELINFO CPIState[kCPILevelSlots];
    std::uint16_t CPILevel;
    std::uint16_t AutoSwitchProfileWhenAppRun; // reserved
    std::uint8_t ApplicationList[10260];       // reserved
    TLEDCONFIG LEDConfig;
    TSENSORLIFT Sensorlift;
    std::uint8_t Padding2[3];
    std::int32_t ButtonCount;
    TPROFILE_MACRO_PATH ProfilePath; // reserved
    TPROFILE_MACRO_PATH MacroPath;   // reserved
};

// The record shape of the config.ini settings. Inside a profile these bytes
// are reserved; HelpFile is the 32-bit slot where the original kept a list
// reference. The live settings are held in their own type by the app layer.
struct TOtherConfig {
    std::int32_t ShowNumLock;
    std::int32_t ShowCapsLock;
    std::int32_t ShowScrollLock;
    std::int32_t ShowLockStatePop;
    std::uint32_t HelpFile;
    std::int32_t Nologo;
};

struct TMouseProfileInfo {
    TProfileHeader ProfileHeader;
    TFUNCTIONLIST FunctionList; // reserved
    TMOUSECONFIGINFO ConfigInfo;
    TFUNCTIONLIST HWheelFunctionList; // reserved
    TFUNCTIONLIST VWheelFunctionList; // reserved
    TMACROKEYINFOLIST MacroKeyInfoList;
    TMACROINFOLIST_TO_DEVICE MacroInfoToDevice; // reserved
    TOtherConfig OtherConfig;                   // reserved
};

struct TPROFILESETTINGINFO {
    std::uint16_t EntryFlag;
    char16_t ProfileFolder[1024];
    char16_t RegistryKeyPath[1024];
    char16_t ProfileFileName[21];
    char16_t MacroFolder[1024];
    std::uint8_t StorageKind; // 0 registry, 1 file
    std::uint8_t Padding1;
};

struct TProfileSettingGroup {
    std::int32_t CurrentProfileGroup;
    std::int32_t ProfileIndexOfProfileGroup[kProfileSlotCount];
    TPROFILESETTINGINFO ProfileSettingList[kStoredProfileCount];
    std::uint8_t Padding1[2];
};

struct TALLGAMESINFO {
    TPROFILESETTINGINFO Allgameset[kStoredProfileCount];
    std::uint16_t CurrentGame;
    std::uint8_t CurrentLanguage;
    std::uint8_t Padding1;
};

// ---------------------------------------------------------------------------
// Layout checks: every offset and size of the storage format.

#define QV_AT(T, field, offset) static_assert(offsetof(T, field) == (offset), #T "." #field)
#define QV_SIZE(T, size) static_assert(sizeof(T) == (size), "sizeof " #T)

QV_SIZE(TProfileUIDData, 8);
QV_AT(TProfileUIDData, RawData, 0);

QV_SIZE(TProfileHeader, kProfileHeaderSize);
QV_AT(TProfileHeader, FFileVersion, 0);
QV_AT(TProfileHeader, FFileType, 4);
QV_AT(TProfileHeader, FFileName, 12);
QV_AT(TProfileHeader, FProfileSize, 56);
QV_AT(TProfileHeader, Padding1, 60);
QV_AT(TProfileHeader, FProfileUID, 64);

QV_SIZE(TFUNCTIONLIST, 800);

QV_SIZE(TSINGLEKEYINFO, 4);
QV_AT(TSINGLEKEYINFO, nKeyValue1, 0);
QV_AT(TSINGLEKEYINFO, nKey1Extended, 2);

QV_SIZE(TCOMBOKEYINFO, 10);
QV_AT(TCOMBOKEYINFO, nKeyValue1, 0);
QV_AT(TCOMBOKEYINFO, nKey1Extended, 2);
QV_AT(TCOMBOKEYINFO, nKeyValue2, 4);
QV_AT(TCOMBOKEYINFO, nKey2Extended, 6);
QV_AT(TCOMBOKEYINFO, nModifier, 8);

QV_SIZE(THID_CODE_INFO, 6);
QV_AT(THID_CODE_INFO, nKeyValue1, 0);
QV_AT(THID_CODE_INFO, nKeyValue2, 2);
QV_AT(THID_CODE_INFO, nModifier, 4);

QV_SIZE(TMACROKEY, 6);
QV_AT(TMACROKEY, nKeyType, 0);
QV_AT(TMACROKEY, nKeyState, 2);
QV_AT(TMACROKEY, VALUE1, 4);
QV_AT(TMACROKEY, VALUE2, 5);

QV_SIZE(TMACROKEYINFO, kMacroKeyInfoSize);
QV_AT(TMACROKEYINFO, MacroList, 0);
QV_AT(TMACROKEYINFO, MacroListCount, 768);
QV_AT(TMACROKEYINFO, nAutoAddDelay, 772);
QV_AT(TMACROKEYINFO, nLoopCount, 774);
QV_AT(TMACROKEYINFO, nMacroIndex, 776);
QV_AT(TMACROKEYINFO, MacroUse, 778);
QV_AT(TMACROKEYINFO, Padding1, 779);
QV_AT(TMACROKEYINFO, szMacroName, 780);
QV_AT(TMACROKEYINFO, Version, 880);
QV_AT(TMACROKEYINFO, HaveErrors, 884);
QV_AT(TMACROKEYINFO, ErrorCount, 888);

QV_SIZE(TMACROKEYINFOLIST, kMacroKeyInfoListSize);
QV_AT(TMACROKEYINFOLIST, MacroInfos, 0);
QV_AT(TMACROKEYINFOLIST, nMacroInfoCount, 18732);
QV_AT(TMACROKEYINFOLIST, Padding1, 18734);

QV_SIZE(TMACROINFOLIST_TO_DEVICE, 4464);
QV_AT(TMACROINFOLIST_TO_DEVICE, MacroInfos, 0);
QV_AT(TMACROINFOLIST_TO_DEVICE, nMacroInfoCount, 4460);
QV_AT(TMACROINFOLIST_TO_DEVICE, Padding1, 4462);

QV_SIZE(TBUTTONFUNCINFO, kButtonFuncInfoSize);
QV_AT(TBUTTONFUNCINFO, Reserved1, 0);
QV_AT(TBUTTONFUNCINFO, SingleKey, 2);
QV_AT(TBUTTONFUNCINFO, ComboKey, 6);
QV_AT(TBUTTONFUNCINFO, HidCode, 16);
QV_AT(TBUTTONFUNCINFO, Padding1, 22);
QV_AT(TBUTTONFUNCINFO, MacroKeyInfo, 24);
QV_AT(TBUTTONFUNCINFO, ParamWord1, 916);
QV_AT(TBUTTONFUNCINFO, ParamWord2, 918);
QV_AT(TBUTTONFUNCINFO, Reserved2, 920);
QV_AT(TBUTTONFUNCINFO, ParamValue, 924);
QV_AT(TBUTTONFUNCINFO, Reserved3, 928);
QV_AT(TBUTTONFUNCINFO, ButtonMask, 3748);
QV_AT(TBUTTONFUNCINFO, Padding2, 3751);
QV_AT(TBUTTONFUNCINFO, ButtonIndex, 3752);
QV_AT(TBUTTONFUNCINFO, FunctionIndex, 3754);
QV_AT(TBUTTONFUNCINFO, FunctionType, 3756);
QV_AT(TBUTTONFUNCINFO, Padding3, 3757);
QV_AT(TBUTTONFUNCINFO, FunctionCode, 3760);
QV_AT(TBUTTONFUNCINFO, MenuID, 3764);
QV_AT(TBUTTONFUNCINFO, Reserved4, 3768);

QV_SIZE(TCPILEVELINFO, 6);
QV_AT(TCPILEVELINFO, CPIX, 0);
QV_AT(TCPILEVELINFO, CPIY, 2);
QV_AT(TCPILEVELINFO, Enabled, 4);

QV_SIZE(TLEDCONFIG, 6);
QV_AT(TLEDCONFIG, R, 0);
QV_AT(TLEDCONFIG, G, 1);
QV_AT(TLEDCONFIG, B, 2);
QV_AT(TLEDCONFIG, BRIGHT_LEVEL, 3);
QV_AT(TLEDCONFIG, BREATH_SPEED, 4);
QV_AT(TLEDCONFIG, BREATH_SECOND, 5);

QV_SIZE(TSENSORLIFT, 1);
QV_SIZE(TPROFILE_MACRO_PATH, 1026);

QV_SIZE(TMOUSECONFIGINFO, kMouseConfigInfoSize);
QV_AT(TMOUSECONFIGINFO, ButtonFuncInfo, 0);
QV_AT(TMOUSECONFIGINFO, VWheelButtonFuncInfo, 56580);
QV_AT(TMOUSECONFIGINFO, HWheelButtonFuncInfo, 64124);
QV_AT(TMOUSECONFIGINFO, VWheelType, 71668);
QV_AT(TMOUSECONFIGINFO, HWheelType, 71670);
QV_AT(TMOUSECONFIGINFO, VWheelSpeed, 71672);
QV_AT(TMOUSECONFIGINFO, HWheelSpeed, 71674);
QV_AT(TMOUSECONFIGINFO, DoubleClickSpeed, 71676);
QV_AT(TMOUSECONFIGINFO, PointerSpeed, 71678);
QV_AT(TMOUSECONFIGINFO, PointerAcceleration, 71680);
QV_AT(TMOUSECONFIGINFO, UseSystemPointerSpeedSetting, 71682);
QV_AT(TMOUSECONFIGINFO, ReportRate, 71684);
QV_AT(TMOUSECONFIGINFO, Padding1, 71686);
QV_AT(TMOUSECONFIGINFO, CurrentCPIIndex, 71688);
QV_AT(TMOUSECONFIGINFO, CurrentCPIX, 71692);
QV_AT(TMOUSECONFIGINFO, CurrentCPIY, 71694);
QV_AT(TMOUSECONFIGINFO, MinCPI, 71696);
QV_AT(TMOUSECONFIGINFO, MaxCPI, 71698);
QV_AT(TMOUSECONFIGINFO, UseDiffentXY, 71700);
QV_AT(TMOUSECONFIGINFO, UseCPIOnScreenFlyShow, 71722);
QV_AT(TMOUSECONFIGINFO, CPIState, 71724);
QV_AT(TMOUSECONFIGINFO, CPILevel, 71790);
QV_AT(TMOUSECONFIGINFO, AutoSwitchProfileWhenAppRun, 71792);
QV_AT(TMOUSECONFIGINFO, ApplicationList, 71794);
QV_AT(TMOUSECONFIGINFO, LEDConfig, 82054);
QV_AT(TMOUSECONFIGINFO, Sensorlift, 82060);
QV_AT(TMOUSECONFIGINFO, Padding2, 82061);
QV_AT(TMOUSECONFIGINFO, ButtonCount, 82064);
QV_AT(TMOUSECONFIGINFO, ProfilePath, 82068);
QV_AT(TMOUSECONFIGINFO, MacroPath, 83094);

QV_SIZE(TOtherConfig, 24);
QV_AT(TOtherConfig, ShowNumLock, 0);
QV_AT(TOtherConfig, ShowCapsLock, 4);
QV_AT(TOtherConfig, ShowScrollLock, 8);
QV_AT(TOtherConfig, ShowLockStatePop, 12);
QV_AT(TOtherConfig, HelpFile, 16);
QV_AT(TOtherConfig, Nologo, 20);

QV_SIZE(TMouseProfileInfo, kMouseProfileInfoSize);
QV_AT(TMouseProfileInfo, ProfileHeader, 0);
QV_AT(TMouseProfileInfo, FunctionList, 72);
QV_AT(TMouseProfileInfo, ConfigInfo, 872);
QV_AT(TMouseProfileInfo, HWheelFunctionList, 84992);
QV_AT(TMouseProfileInfo, VWheelFunctionList, 85792);
QV_AT(TMouseProfileInfo, MacroKeyInfoList, 86592);
QV_AT(TMouseProfileInfo, MacroInfoToDevice, 105328);
QV_AT(TMouseProfileInfo, OtherConfig, 109792);

QV_SIZE(TPROFILESETTINGINFO, kProfileSettingInfoSize);
QV_AT(TPROFILESETTINGINFO, EntryFlag, 0);
QV_AT(TPROFILESETTINGINFO, ProfileFolder, 2);
QV_AT(TPROFILESETTINGINFO, RegistryKeyPath, 2050);
QV_AT(TPROFILESETTINGINFO, ProfileFileName, 4098);
QV_AT(TPROFILESETTINGINFO, MacroFolder, 4140);
QV_AT(TPROFILESETTINGINFO, StorageKind, 6188);
QV_AT(TPROFILESETTINGINFO, Padding1, 6189);

QV_SIZE(TProfileSettingGroup, kProfileSettingGroupSize);
QV_AT(TProfileSettingGroup, CurrentProfileGroup, 0);
QV_AT(TProfileSettingGroup, ProfileIndexOfProfileGroup, 4);
QV_AT(TProfileSettingGroup, ProfileSettingList, 12);
QV_AT(TProfileSettingGroup, Padding1, 30962);

QV_SIZE(TALLGAMESINFO, kAllGamesInfoSize);
QV_AT(TALLGAMESINFO, Allgameset, 0);
QV_AT(TALLGAMESINFO, CurrentGame, 30950);
QV_AT(TALLGAMESINFO, CurrentLanguage, 30952);
QV_AT(TALLGAMESINFO, Padding1, 30953);

#undef QV_AT
#undef QV_SIZE

// ---------------------------------------------------------------------------
// Whole-image conversion. Records are trivially copyable, so an image is the
// record's bytes; nothing is interpreted, so reserved bytes and padding survive.

template <class T>
concept RecordImage = std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T>;

// The record's own bytes, without a copy.
template <RecordImage T> std::span<const std::uint8_t, sizeof(T)> RecordBytes(const T& record) {
    return std::span<const std::uint8_t, sizeof(T)>(reinterpret_cast<const std::uint8_t*>(&record),
                                                    sizeof(T));
}

template <RecordImage T> std::vector<std::uint8_t> ToImage(const T& record) {
    const auto bytes = RecordBytes(record);
    return {bytes.begin(), bytes.end()};
}

// Copies min(image size, record size) bytes into the front of the record; the
// rest of the record keeps what it held. Returns the number of bytes copied.
template <RecordImage T> std::size_t FromImage(std::span<const std::uint8_t> image, T& record) {
    const std::size_t n = image.size() < sizeof(T) ? image.size() : sizeof(T);
    if (n > 0)
        std::memcpy(&record, image.data(), n);
    return n;
}

// A record whose every byte is zero: where records the program creates start.
template <RecordImage T> T ZeroRecord() {
    T record;
    std::memset(&record, 0, sizeof(T));
    return record;
}

// ---------------------------------------------------------------------------
// Fixed UTF-16 text fields: a terminated string when shorter than the field,
// the whole field when it is full.

template <std::size_t N> std::u16string ReadText(const char16_t (&field)[N]) {
    std::size_t n = 0;
    while (n < N && field[n] != u'\0')
        ++n;
    return {field, n};
}

// The first `capacity` code units of `text`, one fewer when the cut would
// split a surrogate pair, so that no record keeps half a character.
inline std::u16string_view CutText(std::u16string_view text, std::size_t capacity) {
    if (text.size() <= capacity)
        return text;
    std::size_t n = capacity;
    if (n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
        --n;
    return text.substr(0, n);
}

// Writes at most N code units; a shorter text gets a terminator. Units after
// the terminator are left as they were: they carry no meaning.
template <std::size_t N> void WriteText(char16_t (&field)[N], std::u16string_view text) {
    const std::size_t n = text.size() < N ? text.size() : N;
    for (std::size_t i = 0; i < n; ++i)
        field[i] = text[i];
    if (n < N)
        field[n] = u'\0';
}

} // namespace qv
