/*
 * Turns a profile into the byte blocks of an on-board slot: button entries, macro blocks, CPI
 * levels, light and report rate. MakeDeviceOrderCopy comes first, and its copy goes to both
 * EncodeButtonBlock and EncodeMacroBlocks. Each of them rebuilds the same macro list from that
 * copy, so the block number a macro entry carries is the block EncodeMacroBlocks fills, and both
 * take the byte length from MacroDeviceLength. A value that does not fit gets a fixed substitute.
 * When a notice vector is given, each issue and place is noted once, and DescribeEncodingNotice
 * turns that into text.
 */
#include "device/ProfileEncoding.h"

#include "device/KeyTables.h"
#include "profiles/FunctionTable.h"

#include <algorithm>
#include <utility>

namespace qv {
namespace {

using namespace device_memory;

// The macro list looks at the entries the mouse's own buttons use.
constexpr int kMacroListEntries = 10;
// MakeDeviceOrderCopy puts Profile Switch here with FunctionType 0, so BuildMacroList never takes
// a macro from this entry.
constexpr int kProfileSwitchEntry = 9;

// Macro action kinds and states with a device encoding of their own.
constexpr std::uint16_t kActionKey = 4;
// Delay actions carry 10 ms units rather than raw milliseconds, and key actions carry a HID usage
// rather than a VK code.
constexpr std::uint16_t kActionDelay = 6;
// The loop code follows the last action as 07, count low byte, count high byte.
constexpr std::uint8_t kLoopCode = 7;
// ORed into the kind byte when an action's state is 1. This is why kinds of 0x80 and above are
// refused.
constexpr std::uint8_t kPressBit = 0x80;

// The "Disable" function's entry: a consumer key without a usage. Entries
// that cannot be sent as stored become this, so the button does nothing
// rather than something the user never chose.
constexpr std::array<std::uint8_t, kButtonEntryBytes> kDisabledEntry = {
    static_cast<std::uint8_t>(kFunctionCodeConsumerKey), 0, 0, 0};

struct TRateCode {
    int Hz;
    std::uint8_t Code;
};
// Read in both directions: ReportRateCode maps Hz to code and ReportRateOfCode maps code to Hz.
constexpr std::array<TRateCode, 4> kRateCodes = {{{125, 8}, {250, 4}, {500, 2}, {1000, 1}}};
constexpr std::uint8_t kFallbackRateCode = 8; // 125 Hz

constexpr int kMaxByte = 0xFF;

// Adds a notice only if an equal one is not already there. For example, a combo whose two keys are
// both too wide yields a single KeyUsageTooWide notice for that entry.
void Note(TEncodingNotices* notices, TEncodingIssue issue, int where) {
    if (notices == nullptr)
        return;
    const TEncodingNotice notice{issue, where};
    if (std::find(notices->begin(), notices->end(), notice) == notices->end())
        notices->push_back(notice);
}

std::uint8_t Low(unsigned value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}
// Multi-byte values go out low byte first, then this high byte, so 300 becomes 2C 01.
std::uint8_t High(unsigned value) {
    return static_cast<std::uint8_t>(value >> 8 & 0xFF);
}

// A byte-wide parameter: values above 255 (or below 0) are clamped.
std::uint8_t ClampedByte(std::int64_t value, TEncodingNotices* notices, int entry) {
    // For example, 300 is sent as 255 and -4 as 0. Both cases are noted.
    if (value >= 0 && value <= kMaxByte)
        return static_cast<std::uint8_t>(value);
    Note(notices, TEncodingIssue::ParameterOutOfRange, entry);
    return value < 0 ? 0 : kMaxByte;
}

// A key's HID usage; a usage that does not fit a byte (the Consumer usages of
// the browser and launch keys) is sent as no key.
std::uint8_t KeyByte(std::int32_t usage, TEncodingNotices* notices, int entry) {
    // KeyOf never passes -1 here, because KeyToHIDCode turns "no key" into 0. Consumer-key entries
    // pass their stored usages unchecked, so this test is their only range check.
    if (usage >= 0 && usage <= kMaxByte)
        return static_cast<std::uint8_t>(usage);
    Note(notices, TEncodingIssue::KeyUsageTooWide, entry);
    return 0;
}

std::uint8_t KeyOf(std::uint16_t vk, std::uint16_t extended, TEncodingNotices* notices, int entry) {
    return KeyByte(KeyToHIDCode(vk, extended), notices, entry);
}

// The actions a macro record really holds.
int ActionCount(const TMACROKEYINFO& macro) {
    // A negative count gives 0 actions. A count above the record's capacity reads only what the
    // record holds.
    return std::clamp(macro.MacroListCount, 0, kMacroActionCapacity);
}

// The loop code goes after the last action only while the block has room:
// 128 actions fill it, and then the macro plays once.
bool LoopCodeFits(const TMACROKEYINFO& macro) {
    return macro.nLoopCount > 0 && ActionCount(macro) < kMacroBlockCodes;
}

std::array<std::uint8_t, kButtonEntryBytes> EncodeEntry(const TBUTTONFUNCINFO& button, int entry,
                                                        const TMacroList& macros,
                                                        TEncodingNotices* notices) {
    // Checked before the narrowing cast below, so a code such as 256 cannot wrap to 0 and pass as
    // a valid function.
    if (button.FunctionCode < 0 || button.FunctionCode > kMaxByte) {
        Note(notices, TEncodingIssue::FunctionCodeOutOfRange, entry);
        return kDisabledEntry;
    }
    const auto code = static_cast<std::uint8_t>(button.FunctionCode);
    switch (button.FunctionCode) {
    case kFunctionCodeParamValue11:
    case kFunctionCodeParamValue12:
        return {code, ClampedByte(button.ParamValue, notices, entry), 0, 0};
    case kFunctionCodeConsumerKey:
        return {code, 0, KeyByte(button.HidCode.nKeyValue1, notices, entry),
                KeyByte(button.HidCode.nKeyValue2, notices, entry)};
    case kFunctionCodeComboKey: {
        const TCOMBOKEYINFO& combo = button.ComboKey;
        // The modifiers are stored in the program's own set (Alt 1, Ctrl 2, Shift 4, Win 8) and
        // must be converted to the HID modifier byte.
        return {code, ModifiersToHID(combo.nModifier),
                KeyOf(combo.nKeyValue1, combo.nKey1Extended, notices, entry),
                KeyOf(combo.nKeyValue2, combo.nKey2Extended, notices, entry)};
    }
    case kFunctionCodeSingleKey:
        return {code, 0,
                KeyOf(button.SingleKey.nKeyValue1, button.SingleKey.nKey1Extended, notices, entry),
                0};
    case kFunctionCodeMacro: {
        const std::optional<int> block = macros.BlockOf(button.MacroKeyInfo.nMacroIndex);
        // A macro entry missing from a full list is a sixth distinct macro:
        // there is no block for it, and slot 0 would play another macro.
        if (!block && button.FunctionType == kFunctionTypeMacro && entry < kMacroListEntries) {
            Note(notices, TEncodingIssue::MacroBeyondFiveBlocks, entry);
            return kDisabledEntry;
        }
        // Uses the same length that EncodeMacro records for the block, so the entry and the block
        // agree.
        const std::uint16_t length = MacroDeviceLength(button.MacroKeyInfo);
        return {code, static_cast<std::uint8_t>(block.value_or(0)), Low(length), High(length)};
    }
    case kFunctionCodeParamWords:
        // ParamWord1 is clamped to a byte, while ParamWord2 is split into two bytes, low first.
        return {code, ClampedByte(button.ParamWord1, notices, entry), Low(button.ParamWord2),
                High(button.ParamWord2)};
    case kFunctionCodeButtonMask:
        return {code, button.ButtonMask[0], button.ButtonMask[1], button.ButtonMask[2]};
    default:
        // Any other code is sent alone, with three zero parameter bytes.
        return {code, 0, 0, 0};
    }
}

void EncodeMacro(const TMACROKEYINFO& macro, int block, TMacroBlocks& out,
                 TEncodingNotices* notices) {
    TMacroBlock& bytes = out.Blocks[static_cast<std::size_t>(block)];
    // Zeroed first, so every byte after the last code, including any loop code, reads 0.
    bytes.fill(0);
    if (macro.MacroListCount < 0 || macro.MacroListCount > kMacroActionCapacity)
        Note(notices, TEncodingIssue::MacroActionCountOutOfRange, block);
    const int count = ActionCount(macro);
    std::size_t at = 0;
    // Each action takes kMacroCodeBytes. After the loop, `at` points at the first free code slot,
    // which is where the loop code goes.
    for (int j = 0; j < count; ++j, at += kMacroCodeBytes) {
        const TMACROKEY& action = macro.MacroList[j];
        std::optional<TMacroActionCode> code =
            EncodeMacroAction(action.nKeyType, action.nKeyState, action.VALUE1, action.VALUE2);
        if (!code) {
            Note(notices, TEncodingIssue::MacroActionNotEncodable, block);
            // An action that cannot be encoded still takes its slot, so the positions and
            // MacroDeviceLength stay in step.
            code = TMacroActionCode{0, 0, 0};
        }
        std::copy(code->begin(), code->end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if (LoopCodeFits(macro)) {
        // For example, nLoopCount 300 is written as 07 2C 01.
        bytes[at] = kLoopCode;
        bytes[at + 1] = Low(macro.nLoopCount);
        bytes[at + 2] = High(macro.nLoopCount);
    } else if (macro.nLoopCount > 0) {
        Note(notices, TEncodingIssue::MacroLoopDropped, block);
    }
    out.Lengths[static_cast<std::size_t>(block)] = MacroDeviceLength(macro);
}

} // namespace

// For counts and rates, Where holds the raw value itself; for entries, levels and blocks it holds
// a 0-based place.
std::string DescribeEncodingNotice(const TEncodingNotice& notice) {
    // Entries, levels and blocks count from 1 for the user.
    const std::string at = std::to_string(notice.Where + 1);
    switch (notice.Issue) {
    case TEncodingIssue::ButtonCountOutOfRange:
        return "button count out of range; sent as " + std::to_string(notice.Where);
    case TEncodingIssue::CPILevelOutOfRange:
        return "CPI level count " + std::to_string(notice.Where) + " above 10; sent as 10";
    case TEncodingIssue::CPIIndexOutOfRange:
        return "current CPI level out of range; sent as the first level";
    case TEncodingIssue::CPIValueTooLarge:
        return "CPI level " + at + ": too high for the mouse; sent as 12750 CPI";
    case TEncodingIssue::CPIFlagOutOfRange:
        return "CPI level " + at + ": enable flag out of range; sent as enabled";
    case TEncodingIssue::ReportRateUnknown:
        return "report rate " + std::to_string(notice.Where) +
               " Hz is not 125, 250, 500 or 1000; sent as 125 Hz";
    case TEncodingIssue::MacroBeyondFiveBlocks:
        return "device entry " + at + ": a sixth distinct macro; sent as Disable";
    case TEncodingIssue::MacroLoopDropped:
        return "macro block " + at + ": 128 actions leave no room for the loop; plays once";
    case TEncodingIssue::MacroActionCountOutOfRange:
        return "macro block " + at + ": action count out of range; 128 at most sent";
    case TEncodingIssue::MacroActionNotEncodable:
        return "macro block " + at + ": an action that cannot be sent; sent as no action";
    case TEncodingIssue::KeyUsageTooWide:
        return "device entry " + at + ": a key the mouse cannot send; sent as no key";
    case TEncodingIssue::FunctionCodeOutOfRange:
        return "device entry " + at + ": unknown function code; sent as Disable";
    case TEncodingIssue::ParameterOutOfRange:
        return "device entry " + at + ": parameter out of range; clamped to 0..255";
    }
    // Reached only for an Issue value outside the listed enumerators.
    return "device entry " + at + ": changed to fit the mouse";
}

// For example, profile button 4 goes to device entry 5 and button 5 to entry 4. Every other
// button, 7 and 8 aside, keeps its number.
int DeviceEntryOfButton(int button) {
    switch (button) {
    case 4:
        return 5;
    case 5:
        return 4;
    case 7:
        return 8;
    case 8:
        return 7;
    default:
        return button;
    }
}

std::unique_ptr<TMouseProfileInfo> MakeDeviceOrderCopy(const TMouseProfileInfo& profile) {
    auto copy = std::make_unique<TMouseProfileInfo>(profile);
    TMOUSECONFIGINFO& config = copy->ConfigInfo;
    // Swapped in the copy only; the caller's profile stays in profile order.
    std::swap(config.ButtonFuncInfo[4], config.ButtonFuncInfo[5]);
    std::swap(config.ButtonFuncInfo[7], config.ButtonFuncInfo[8]);
    config.ButtonCount = kMacroListEntries;
    config.ButtonFuncInfo[kProfileSwitchEntry].FunctionType = 0;
    config.ButtonFuncInfo[kProfileSwitchEntry].FunctionCode = kFunctionCodeProfileSwitch;
    return copy;
}

std::optional<int> TMacroList::BlockOf(std::uint16_t macroIndex) const {
    for (int k = 0; k < Count; ++k) {
        if (MacroIndex[static_cast<std::size_t>(k)] == macroIndex)
            return k;
    }
    return std::nullopt;
}

TMacroList BuildMacroList(const TMouseProfileInfo& deviceOrdered) {
    TMacroList list;
    // Only entries 0 to 9 are scanned. A macro index used on several buttons gets one block. For
    // example, indexes 3, 7, 3, 9 become blocks 0, 1, 0 and 2.
    for (int i = 0; i < kMacroListEntries; ++i) {
        const TBUTTONFUNCINFO& entry = deviceOrdered.ConfigInfo.ButtonFuncInfo[i];
        if (entry.FunctionType != kFunctionTypeMacro)
            continue;
        const std::uint16_t index = entry.MacroKeyInfo.nMacroIndex;
        // Macros past the five blocks stay out of the list; their entries are
        // disabled by the button encoder.
        if (!list.BlockOf(index) && list.Count < kMacroBlockCount)
            list.MacroIndex[static_cast<std::size_t>(list.Count++)] = index;
    }
    return list;
}

std::uint16_t MacroDeviceLength(const TMACROKEYINFO& macro) {
    // For example, 10 actions with nLoopCount 2 make 11 codes. With 128 actions and a loop, there
    // are only 128 codes.
    const int codes = ActionCount(macro) + (LoopCodeFits(macro) ? 1 : 0);
    return static_cast<std::uint16_t>(codes * static_cast<int>(kMacroCodeBytes));
}

std::uint16_t DelayUnits(std::uint16_t milliseconds) {
    unsigned units = milliseconds / 10u;
    const unsigned rest = milliseconds % 10u;
    // Round to nearest, ties to even. 25 ms gives 2 units, 35 ms gives 4, 16 ms gives 2, and 4 ms
    // rounds to 0 and is raised to 1.
    if (rest > 5 || (rest == 5 && units % 2 == 1))
        ++units;
    return static_cast<std::uint16_t>(units == 0 ? 1 : units);
}

std::optional<TMacroActionCode> EncodeMacroAction(std::uint16_t kind, std::uint16_t state,
                                                  std::uint8_t value1, std::uint8_t value2) {
    // A state other than 0 or 1 yields the all-zero code rather than nullopt, so EncodeMacro
    // records no notice for it.
    if (state != 0 && state != 1)
        return TMacroActionCode{0, 0, 0};
    const std::uint8_t stateBit = state == 1 ? kPressBit : 0;
    if (kind == kActionDelay) {
        // value1 is the low byte and value2 the high byte of the milliseconds.
        const std::uint16_t units = DelayUnits(static_cast<std::uint16_t>(value1 | value2 << 8));
        return TMacroActionCode{static_cast<std::uint8_t>(kActionDelay), Low(units), High(units)};
    }
    if (kind == kActionKey) {
        // For a key action, value2 is the extended flag handed to KeyToHIDCode, and it is also
        // sent as the third byte. A key with no usage gives 0, which is accepted.
        const std::int32_t usage = KeyToHIDCode(value1, value2);
        if (usage < 0 || usage > kMaxByte)
            return std::nullopt;
        return TMacroActionCode{static_cast<std::uint8_t>(kActionKey | stateBit),
                                static_cast<std::uint8_t>(usage), value2};
    }
    if (kind >= kPressBit)
        return std::nullopt;
    return TMacroActionCode{static_cast<std::uint8_t>(kind | stateBit), value1, value2};
}

TButtonBlock EncodeButtonBlock(const TMouseProfileInfo& deviceOrdered, TEncodingNotices* notices) {
    // Zero-initialized, so entries past `count` stay zero. Byte 0 is the count, and entry i starts
    // at 1 + i * kButtonEntryBytes.
    TButtonBlock block{};
    const std::int32_t stored = deviceOrdered.ConfigInfo.ButtonCount;
    const int count = std::clamp(stored, 0, kButtonFuncCount);
    if (count != stored)
        Note(notices, TEncodingIssue::ButtonCountOutOfRange, count);
    block[0] = static_cast<std::uint8_t>(count);
    // Built from the same profile as in EncodeMacroBlocks, so a block number here names the block
    // filled there.
    const TMacroList macros = BuildMacroList(deviceOrdered);
    for (int i = 0; i < count; ++i) {
        const auto entry =
            EncodeEntry(deviceOrdered.ConfigInfo.ButtonFuncInfo[i], i, macros, notices);
        std::copy(entry.begin(), entry.end(),
                  block.begin() + 1 + static_cast<std::ptrdiff_t>(i * kButtonEntryBytes));
    }
    return block;
}

TMacroBlocks EncodeMacroBlocks(const TMouseProfileInfo& deviceOrdered, TEncodingNotices* notices) {
    TMacroBlocks out;
    const TMacroList list = BuildMacroList(deviceOrdered);
    const TMACROKEYINFOLIST& library = deviceOrdered.MacroKeyInfoList;
    // A negative library count runs no iterations.
    const int libraryCount = std::min<int>(library.nMacroInfoCount, kMacroLibraryCapacity);
    for (int m = 0; m < libraryCount; ++m) {
        const TMACROKEYINFO& macro = library.MacroInfos[m];
        // Library macros that no entry uses are skipped. If two library records share an index,
        // the later one overwrites the block.
        if (const std::optional<int> block = list.BlockOf(macro.nMacroIndex))
            EncodeMacro(macro, *block, out, notices);
    }
    return out;
}

TPerformanceBlock EncodePerformanceBlock(const TMouseProfileInfo& profile,
                                         TEncodingNotices* notices) {
    const TMOUSECONFIGINFO& config = profile.ConfigInfo;
    TPerformanceBlock block{};
    if (config.CPILevel > kPerformanceLevels)
        Note(notices, TEncodingIssue::CPILevelOutOfRange, config.CPILevel);
    block[0] = static_cast<std::uint8_t>(std::min<int>(config.CPILevel, kPerformanceLevels));
    // Otherwise byte 1 stays 0 from the zero-initialization, which is the first level.
    if (config.CurrentCPIIndex >= 0 && config.CurrentCPIIndex <= kMaxByte)
        block[1] = static_cast<std::uint8_t>(config.CurrentCPIIndex);
    else
        Note(notices, TEncodingIssue::CPIIndexOutOfRange, 0);

    const auto units = [&](std::uint16_t cpi, int level) {
        // 50 CPI per unit, truncated. 800 gives 16, 825 also gives 16, 12799 gives 255, and 12800
        // would give 256, so it is clamped.
        const int value = cpi / 50;
        if (value <= kMaxByte)
            return static_cast<std::uint8_t>(value);
        Note(notices, TEncodingIssue::CPIValueTooLarge, level);
        return static_cast<std::uint8_t>(kMaxByte);
    };
    for (int k = 0; k < kPerformanceLevels; ++k) {
        const TCPILEVELINFO& level = config.CPIState[k];
        const std::size_t at = 2 + static_cast<std::size_t>(k) * kPerformanceLevelBytes;
        if (level.Enabled > kMaxByte)
            Note(notices, TEncodingIssue::CPIFlagOutOfRange, k);
        // An out-of-range flag is sent as 1 (enabled); any value up to 255 passes as stored.
        block[at] = static_cast<std::uint8_t>(level.Enabled > kMaxByte ? 1 : level.Enabled);
        block[at + 1] = units(level.CPIX, k);
        block[at + 2] = units(level.CPIY, k);
    }
    return block;
}

TLightBlock EncodeLightBlock(const TLEDCONFIG& light) {
    // The colour bytes are sent inverted: 255 becomes 0 and 0 becomes 255.
    return {static_cast<std::uint8_t>(255 - light.R),
            static_cast<std::uint8_t>(255 - light.G),
            static_cast<std::uint8_t>(255 - light.B),
            light.BRIGHT_LEVEL,
            light.BREATH_SPEED,
            light.BREATH_SECOND};
}

std::uint8_t ReportRateCode(const TMouseProfileInfo& profile, TEncodingNotices* notices) {
    for (const TRateCode& rate : kRateCodes) {
        // Only an exact Hz value matches. 1001 falls through to the 125 Hz code.
        if (rate.Hz == profile.ConfigInfo.ReportRate)
            return rate.Code;
    }
    Note(notices, TEncodingIssue::ReportRateUnknown, profile.ConfigInfo.ReportRate);
    return kFallbackRateCode;
}

std::optional<int> ReportRateOfCode(std::uint8_t code) {
    for (const TRateCode& rate : kRateCodes) {
        if (rate.Code == code)
            return rate.Hz;
    }
    return std::nullopt;
}

} // namespace qv
