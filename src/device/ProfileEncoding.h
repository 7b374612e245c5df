// How a profile becomes the bytes of an on-board slot. Every encoder is a
// pure function: profile in, bytes out.
//
// The button and macro encoders read a profile already in device order (see
// MakeDeviceOrderCopy): device entry i is ButtonFuncInfo[i]. Profiles come
// from files too, so nothing here trusts a count or a value to fit its
// place; where a value cannot be sent as stored, the encoding chosen instead
// is documented at the issue below and reported through `notices`.
#pragma once

#include "device/DeviceMemoryMap.h"
#include "profiles/pubunit_larkspur.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv {

// What the encoders had to change so that a profile fits the mouse.
enum class TEncodingIssue : std::uint8_t {
    // ButtonCount outside 0 to 15: clamped (Where: the device entry count sent).
    ButtonCountOutOfRange,
    // CPILevel above the ten levels the block holds: sent as 10.
    CPILevelOutOfRange,
    // CurrentCPIIndex outside 0 to 255: sent as 0, the first level.
    CPIIndexOutOfRange,
    // A CPI value above 12799 (255 device units): sent as 255 (Where: level).
    CPIValueTooLarge,
    // A level's Enabled flag above 255: sent as 1 (Where: level).
    CPIFlagOutOfRange,
    // A report rate other than 125, 250, 500 or 1000 Hz: sent as 125 Hz's code.
    ReportRateUnknown,
    // A sixth or later distinct macro on the buttons: the entry is sent as
    // "Disable" (Where: device entry).
    MacroBeyondFiveBlocks,
    // A macro of 128 actions with a loop count: the loop code does not fit the
    // block and is left out, so the macro plays once (Where: macro block).
    MacroLoopDropped,
    // A macro claiming more than 128 actions (or fewer than 0): only the 128
    // the record holds are sent (Where: macro block).
    MacroActionCountOutOfRange,
    // A macro action that cannot be sent (its key's usage or its kind does
    // not fit a byte): sent as the no-op code 00 00 00 (Where: macro block).
    MacroActionNotEncodable,
    // A key whose usage does not fit a byte: sent as no key, 0 (Where: device
    // entry).
    KeyUsageTooWide,
    // A function code outside 0 to 255: the entry is sent as "Disable"
    // (Where: device entry).
    FunctionCodeOutOfRange,
    // ParamValue or ParamWord1 outside 0 to 255: clamped (Where: device entry).
    ParameterOutOfRange,
};

struct TEncodingNotice {
    TEncodingIssue Issue{};
    int Where = 0; // the device entry, CPI level or macro block concerned
    bool operator==(const TEncodingNotice&) const = default;
};
using TEncodingNotices = std::vector<TEncodingNotice>;

// One English line for the user, e.g. "device entry 7: a sixth distinct
// macro; sent as Disable" (entries, levels and blocks counted from 1).
std::string DescribeEncodingNotice(const TEncodingNotice& notice);

// The device entry that profile button `button` goes to: buttons 4 and 5
// change places, and so do buttons 7 and 8. Its own inverse.
int DeviceEntryOfButton(int button);

// The copy that a slot receives: buttons in device order, ButtonCount 10,
// and entry 9 the Profile Switch function whatever button 9 holds. On the
// heap: a profile is over 100 KiB.
std::unique_ptr<TMouseProfileInfo> MakeDeviceOrderCopy(const TMouseProfileInfo& profile);

// The macro list: the distinct nMacroIndex values of the macro entries
// (FunctionType 4) among device entries 0 to 9, in order of first
// appearance. Position k is the macro's block; the mouse has five.
struct TMacroList {
    std::array<std::uint16_t, device_memory::kMacroBlockCount> MacroIndex{};
    int Count = 0;
    // The block of a macro, or nullopt when the list does not hold it.
    std::optional<int> BlockOf(std::uint16_t macroIndex) const;
};
TMacroList BuildMacroList(const TMouseProfileInfo& deviceOrdered);

// The byte length of a macro's device encoding: 3 per action, 3 more for the
// loop code when nLoopCount > 0 and the block has room for it.
std::uint16_t MacroDeviceLength(const TMACROKEYINFO& macro);

// One action's 3-byte code from its kind, state and two value bytes. Nullopt
// when the action cannot be sent: a kind above 127, or a key whose usage
// does not fit a byte.
std::optional<TMacroActionCode> EncodeMacroAction(std::uint16_t kind, std::uint16_t state,
                                                  std::uint8_t value1, std::uint8_t value2);

// A delay in milliseconds in the device's 10 ms units: rounded to nearest,
// ties to even, and at least 1.
std::uint16_t DelayUnits(std::uint16_t milliseconds);

TButtonBlock EncodeButtonBlock(const TMouseProfileInfo& deviceOrdered,
                               TEncodingNotices* notices = nullptr);
TMacroBlocks EncodeMacroBlocks(const TMouseProfileInfo& deviceOrdered,
                               TEncodingNotices* notices = nullptr);
TPerformanceBlock EncodePerformanceBlock(const TMouseProfileInfo& profile,
                                         TEncodingNotices* notices = nullptr);
// The light block; the light preview sends its first five bytes.
TLightBlock EncodeLightBlock(const TLEDCONFIG& light);

// The report-rate code: 125 Hz 8, 250 Hz 4, 500 Hz 2, 1000 Hz 1.
std::uint8_t ReportRateCode(const TMouseProfileInfo& profile, TEncodingNotices* notices = nullptr);
// The rate of a code, for reading the mouse back; nullopt for another code.
std::optional<int> ReportRateOfCode(std::uint8_t code);

} // namespace qv
