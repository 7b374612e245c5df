// What the fields of a macro record mean: the action kinds of TMACROKEY, the
// meaningful part of a stored action list, and how names are taken.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "profiles/pubunit_larkspur.h"

namespace qv {

// The action kinds stored in TMACROKEY::nKeyType.
enum class MacroActionKind : std::uint16_t {
    None = 0,
    MouseButton = 1, // MouseKeyValue, MouseKey_Index
    MouseMove = 2,   // MOUSE_X, MOUSE_Y
    Wheel = 3,       // WHEEL_VALUE, WHEEL_Index
    KeyboardKey = 4, // nKeyValue (virtual-key code), nKeyExtended
    MediaKey = 5,    // MediaKey_L, MediaKey_H
    Delay = 6,       // DELAY_L, DELAY_H: milliseconds
    Loop = 7,        // LOOP_L, LOOP_H: only ever added by the device encoder
};

// TMACROKEY::nKeyState of keys, buttons and media keys.
inline constexpr std::uint16_t kMacroKeyUp = 0;
inline constexpr std::uint16_t kMacroKeyDown = 1;

inline constexpr MacroActionKind KindOf(const TMACROKEY& AAction) {
    return static_cast<MacroActionKind>(AAction.nKeyType);
}

// The number of meaningful actions of a stored record. A MacroListCount outside
// 0..128 is invalid stored data; it is deliberately clamped into that range so
// that nothing is ever read past the record's action slots.
inline int StoredActionCount(const TMACROKEYINFO& AMacroKeyInfo) {
    if (AMacroKeyInfo.MacroListCount < 0)
        return 0;
    if (AMacroKeyInfo.MacroListCount > kMacroActionCapacity)
        return kMacroActionCapacity;
    return AMacroKeyInfo.MacroListCount;
}

// The part of a name a record keeps: up to the first terminator, at most 50
// units, cut before a surrogate pair that would not fit whole. Names are
// compared on this part, exactly and case-sensitively.
inline std::u16string_view MacroNamePart(std::u16string_view AName) {
    AName = AName.substr(0, std::min(AName.size(), AName.find(u'\0')));
    return CutText(AName, kMacroNameCapacity);
}

inline TMACROKEY MakeMacroAction(MacroActionKind AKind, std::uint16_t AState,
                                 std::uint16_t AValue) {
    TMACROKEY action{static_cast<std::uint16_t>(AKind), AState, 0, 0};
    action.SetValue(AValue);
    return action;
}

// A keyboard key: the virtual-key code and the extended flag.
inline TMACROKEY MakeKeyAction(std::uint8_t AVirtualKey, bool AExtended, bool ADown) {
    TMACROKEY action{static_cast<std::uint16_t>(MacroActionKind::KeyboardKey),
                     ADown ? kMacroKeyDown : kMacroKeyUp, AVirtualKey,
                     static_cast<std::uint8_t>(AExtended ? 1 : 0)};
    return action;
}

inline TMACROKEY MakeDelayAction(std::uint16_t AMilliseconds) {
    return MakeMacroAction(MacroActionKind::Delay, kMacroKeyUp, AMilliseconds);
}

} // namespace qv
