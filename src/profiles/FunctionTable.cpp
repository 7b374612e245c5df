/*
 * Holds the fixed table of 37 button function kinds and the lookups over it. Each row pairs its
 * FunctionIndex, which is its position and is checked when building, with the code sent to the
 * mouse, a menu entry ID, a caption and a function type. Lookups run from index to row or menu ID,
 * and from menu ID back to index, with library macro entries folded onto the Macro entry. A second
 * table, built while compiling, gives each button its three-byte mask.
 */
#include "profiles/FunctionTable.h"

namespace qv {
namespace {

// clang-format off
constexpr std::array<TFunctionKindRow, kFunctionKindCount> kRows = {{
    // FunctionIndex, FunctionCode, MenuID, caption, FunctionType
    {0,  kFunctionCodeLeftClick,     1,    "Click",            kFunctionTypeMouse},
    {1,  kFunctionCodeRightClick,    2,    "Right Click",      kFunctionTypeMouse},
    {2,  kFunctionCodeMiddleButton,  3,    "Middle Button",    kFunctionTypeMouse},
    {3,  kFunctionCodeForward,       4,    "Forward",          kFunctionTypeMouse},
    {4,  kFunctionCodeBackward,      5,    "Backward",         kFunctionTypeMouse},
    {5,  kFunctionCodeSingleKey,     6,    "Single Key",       kFunctionTypeSingleKey},
    {6,  kFunctionCodeComboKey,      7,    "Combo Key",        kFunctionTypeCombo},
    // "Basic" combinations
    {7,  kFunctionCodeComboKey,      801,  "Cut",              kFunctionTypeCombo},
    {8,  kFunctionCodeComboKey,      802,  "Copy",             kFunctionTypeCombo},
    {9,  kFunctionCodeComboKey,      803,  "Paste",            kFunctionTypeCombo},
    {10, kFunctionCodeComboKey,      804,  "Select All",       kFunctionTypeCombo},
    {11, kFunctionCodeComboKey,      805,  "Find",             kFunctionTypeCombo},
    {12, kFunctionCodeComboKey,      806,  "New",              kFunctionTypeCombo},
    {13, kFunctionCodeComboKey,      807,  "Print",            kFunctionTypeCombo},
    {14, kFunctionCodeComboKey,      808,  "Save",             kFunctionTypeCombo},
    // "Advanced" combinations
    {15, kFunctionCodeComboKey,      901,  "Switch Window",    kFunctionTypeCombo},
    {16, kFunctionCodeComboKey,      902,  "Close Window",     kFunctionTypeCombo},
    {17, kFunctionCodeComboKey,      903,  "Open Explorer",    kFunctionTypeCombo},
    {18, kFunctionCodeComboKey,      904,  "Run",              kFunctionTypeCombo},
    {19, kFunctionCodeComboKey,      905,  "Show Desktop",     kFunctionTypeCombo},
    {20, kFunctionCodeComboKey,      906,  "Lock PC",          kFunctionTypeCombo},
    // "Media" keys
    {21, kFunctionCodeConsumerKey,   1001, "Play/Pause",       kFunctionTypeConsumer},
    {22, kFunctionCodeConsumerKey,   1002, "Stop",             kFunctionTypeConsumer},
    {23, kFunctionCodeConsumerKey,   1003, "Previous",         kFunctionTypeConsumer},
    {24, kFunctionCodeConsumerKey,   1004, "Next",             kFunctionTypeConsumer},
    {25, kFunctionCodeConsumerKey,   1005, "Volume Up",        kFunctionTypeConsumer},
    {26, kFunctionCodeConsumerKey,   1006, "Volume Down",      kFunctionTypeConsumer},
    {27, kFunctionCodeConsumerKey,   1007, "Mute",             kFunctionTypeConsumer},
    {28, kFunctionCodeButtonMask,    1008, "Mute(Microphone)", kFunctionTypeButtonMask},
    {29, kFunctionCodeMacro,         11,   "Macro",            kFunctionTypeMacro},
    {30, kFunctionCodeDPISwitch,     12,   "DPI Switch",       kFunctionTypeCPI},
    {31, kFunctionCodeMacro,         13,   "Macro Play",       kFunctionTypeMacro},
    {32, kFunctionCodeButtonMask,    14,   "Macro Record",     kFunctionTypeButtonMask},
    {33, kFunctionCodeDPIUp,         15,   "DPI +",            kFunctionTypeCPI},
    {34, kFunctionCodeDPIDown,       16,   "DPI -",            kFunctionTypeCPI},
    {35, kFunctionCodeProfileSwitch, 17,   "Profile Switch",   kFunctionTypeMouse},
    {36, kFunctionCodeConsumerKey,   18,   "Disable",          kFunctionTypeConsumer},
}};
// clang-format on

constexpr bool RowsAreNumberedInOrder() {
    // A row out of place stops the build, which is what lets FunctionKindRow index kRows directly
    // by FunctionIndex.
    for (int i = 0; i < kFunctionKindCount; ++i) {
        if (kRows[static_cast<std::size_t>(i)].FunctionIndex != i)
            return false;
    }
    return true;
}
static_assert(RowsAreNumberedInOrder(), "FunctionIndex is the row number");

// Entry n is 1 << n, low byte first.
constexpr std::array<std::array<std::uint8_t, 3>, kButtonMaskCount> MakeButtonMasks() {
    std::array<std::array<std::uint8_t, 3>, kButtonMaskCount> masks{};
    for (int n = 0; n < kButtonMaskCount; ++n) {
        // Button 10 gives mask 0x400, stored as {0x00, 0x04, 0x00}.
        const std::uint32_t mask = std::uint32_t{1} << n;
        masks[static_cast<std::size_t>(n)] = {static_cast<std::uint8_t>(mask & 0xFF),
                                              static_cast<std::uint8_t>(mask >> 8 & 0xFF),
                                              static_cast<std::uint8_t>(mask >> 16 & 0xFF)};
    }
    return masks;
}
constexpr auto kButtonMasks = MakeButtonMasks();

// A library holds 21 macros; their menu entries follow "Macro Manager".
constexpr int kLastLibraryMacroMenuID = kMenuIDFirstLibraryMacro + kMacroLibraryCapacity - 1;

} // namespace

std::span<const TFunctionKindRow> FunctionKindTable() {
    return kRows;
}

std::optional<TFunctionKindRow> FunctionKindRow(int functionIndex) {
    // Out of range gives nullopt instead of a row from past the table's end.
    if (functionIndex < 0 || functionIndex >= kFunctionKindCount)
        return std::nullopt;
    return kRows[static_cast<std::size_t>(functionIndex)];
}

std::optional<int> FunctionIndexOfMenuID(int menuId) {
    // Every library macro entry maps to the same row as kMenuIDMacro, so the index found cannot
    // tell which library macro was picked.
    if (menuId >= kMenuIDFirstLibraryMacro && menuId <= kLastLibraryMacroMenuID)
        menuId = kMenuIDMacro;
    // A MenuID that no row carries gives nullopt.
    for (const TFunctionKindRow& row : kRows) {
        if (row.MenuID == menuId)
            return row.FunctionIndex;
    }
    return std::nullopt;
}

std::optional<int> MenuIDOfFunctionIndex(int functionIndex) {
    if (const auto row = FunctionKindRow(functionIndex))
        return row->MenuID;
    return std::nullopt;
}

std::optional<int> EffectiveMenuID(const TBUTTONFUNCINFO& entry) {
    // A nonzero stored MenuID is returned as it is, without checking it against the table, so a
    // library macro entry keeps its own ID. Only 0 falls back to the row's default: FunctionIndex
    // 7 with MenuID 0 gives 801.
    if (entry.MenuID != 0)
        return entry.MenuID;
    return MenuIDOfFunctionIndex(entry.FunctionIndex);
}

std::optional<std::array<std::uint8_t, 3>> ButtonMaskOf(int button) {
    // Buttons outside 0 to kButtonMaskCount - 1 have no mask and give nullopt.
    if (button < 0 || button >= kButtonMaskCount)
        return std::nullopt;
    return kButtonMasks[static_cast<std::size_t>(button)];
}

} // namespace qv
