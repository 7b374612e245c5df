// The function kinds a button can hold, as stored in a profile, and the
// button masks that go with the mask-carrying functions.
//
// Every button entry names a row of the function kind table by its
// FunctionIndex; the row gives the code the mouse is sent, the menu entry that
// chooses the function and the function's class.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "profiles/pubunit_larkspur.h"

namespace qv {

// FunctionType: the class of a function.
inline constexpr std::uint8_t kFunctionTypeCPI = 0;
inline constexpr std::uint8_t kFunctionTypeMouse = 1; // mouse button or profile switch
inline constexpr std::uint8_t kFunctionTypeCombo = 3;
inline constexpr std::uint8_t kFunctionTypeMacro = 4;
inline constexpr std::uint8_t kFunctionTypeSingleKey = 8;
inline constexpr std::uint8_t kFunctionTypeConsumer = 10; // media key or "Disable"
inline constexpr std::uint8_t kFunctionTypeButtonMask = 11;

// FunctionCode: what the mouse is sent for a button.
inline constexpr std::int32_t kFunctionCodeLeftClick = 1;
inline constexpr std::int32_t kFunctionCodeRightClick = 2;
inline constexpr std::int32_t kFunctionCodeMiddleButton = 3;
inline constexpr std::int32_t kFunctionCodeBackward = 4;
inline constexpr std::int32_t kFunctionCodeForward = 5;
inline constexpr std::int32_t kFunctionCodeDPISwitch = 8;
inline constexpr std::int32_t kFunctionCodeDPIDown = 9;
inline constexpr std::int32_t kFunctionCodeDPIUp = 10;
// Codes 11, 12 and 18 carry parameters (ParamValue; ParamWord1/ParamWord2)
// but no row of the table produces them.
inline constexpr std::int32_t kFunctionCodeParamValue11 = 11;
inline constexpr std::int32_t kFunctionCodeParamValue12 = 12;
inline constexpr std::int32_t kFunctionCodeProfileSwitch = 13;
inline constexpr std::int32_t kFunctionCodeConsumerKey = 14; // HidCode
inline constexpr std::int32_t kFunctionCodeComboKey = 15;    // ComboKey
inline constexpr std::int32_t kFunctionCodeSingleKey = 16;   // SingleKey
inline constexpr std::int32_t kFunctionCodeMacro = 17;       // MacroKeyInfo
inline constexpr std::int32_t kFunctionCodeParamWords = 18;
inline constexpr std::int32_t kFunctionCodeButtonMask = 19; // ButtonMask

// Rows the program refers to by name.
inline constexpr int kFunctionIndexClick = 0;
inline constexpr int kFunctionIndexRightClick = 1;
inline constexpr int kFunctionIndexMiddleButton = 2;
inline constexpr int kFunctionIndexSingleKey = 5;
inline constexpr int kFunctionIndexComboKey = 6;
inline constexpr int kFunctionIndexMuteMicrophone = 28;
inline constexpr int kFunctionIndexMacro = 29;
inline constexpr int kFunctionIndexDPISwitch = 30;
inline constexpr int kFunctionIndexMacroPlay = 31;
inline constexpr int kFunctionIndexMacroRecord = 32;
inline constexpr int kFunctionIndexProfileSwitch = 35;
inline constexpr int kFunctionIndexDisable = 36;

// Menu identifiers: a top-level entry n has identifier n, a sub-entry
// 100 x its parent's identifier + its position counted from 1.
inline constexpr int kMenuIDMacro = 11;
inline constexpr int kMenuIDMacroManager = 1101;
inline constexpr int kMenuIDFirstLibraryMacro = 1102; // + the macro's library position

struct TFunctionKindRow {
    int FunctionIndex;
    std::int32_t FunctionCode;
    std::int32_t MenuID;
    std::string_view Caption; // English, as the menu shows it before translation
    std::uint8_t FunctionType;
};

inline constexpr int kFunctionKindCount = 37;

// All rows in FunctionIndex order.
std::span<const TFunctionKindRow> FunctionKindTable();

// The row with that FunctionIndex; nothing outside 0..36.
std::optional<TFunctionKindRow> FunctionKindRow(int functionIndex);

// The FunctionIndex of the first row with that MenuID. A library macro's
// identifier (1102 + its position, for the 21 positions of a library) is
// looked up through the "Macro" entry, 11. Nothing for any other identifier.
std::optional<int> FunctionIndexOfMenuID(int menuId);

// The MenuID of row `functionIndex`; nothing outside 0..36.
std::optional<int> MenuIDOfFunctionIndex(int functionIndex);

// The menu entry a button entry shows: its own MenuID, or when that is 0 the
// MenuID of its FunctionIndex row (nothing when that row does not exist).
std::optional<int> EffectiveMenuID(const TBUTTONFUNCINFO& entry);

// The three ButtonMask bytes of a button (1 << button, little-endian); nothing
// outside buttons 0..23.
inline constexpr int kButtonMaskCount = 24;
std::optional<std::array<std::uint8_t, 3>> ButtonMaskOf(int button);

} // namespace qv
