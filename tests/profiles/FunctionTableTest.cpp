// The function kind table, its look-ups and the button mask table.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "profiles/FunctionTable.h"

namespace qv {
namespace {

TEST(FunctionKindTable, RowsAreNumberedAndIdentifiedOnce) {
    // The table has 37 rows; each row's function index equals its position, and no menu ID or
    // caption appears twice.
    const auto rows = FunctionKindTable();
    ASSERT_EQ(rows.size(), 37u);
    std::set<int> menuIds;
    std::set<std::string_view> captions;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].FunctionIndex, static_cast<int>(i));
        EXPECT_TRUE(menuIds.insert(rows[i].MenuID).second) << "MenuID " << rows[i].MenuID;
        EXPECT_TRUE(captions.insert(rows[i].Caption).second) << rows[i].Caption;
    }
}

// Each class of function is sent with one code, and carries its data there.
TEST(FunctionKindTable, EveryTypeGoesWithItsCodes) {
    for (const TFunctionKindRow& row : FunctionKindTable()) {
        // Rows of one type share a code, except mouse rows (codes 5 and below, or 13) and CPI rows
        // (8 to 10), which carry their action in the code itself.
        switch (row.FunctionType) {
        case kFunctionTypeCombo:
            EXPECT_EQ(row.FunctionCode, 15) << row.Caption;
            break;
        case kFunctionTypeMacro:
            EXPECT_EQ(row.FunctionCode, 17) << row.Caption;
            break;
        case kFunctionTypeSingleKey:
            EXPECT_EQ(row.FunctionCode, 16) << row.Caption;
            break;
        case kFunctionTypeConsumer:
            EXPECT_EQ(row.FunctionCode, 14) << row.Caption;
            break;
        case kFunctionTypeButtonMask:
            EXPECT_EQ(row.FunctionCode, 19) << row.Caption;
            break;
        case kFunctionTypeCPI:
            EXPECT_TRUE(row.FunctionCode >= 8 && row.FunctionCode <= 10) << row.Caption;
            break;
        case kFunctionTypeMouse:
            EXPECT_TRUE(row.FunctionCode <= 5 || row.FunctionCode == 13) << row.Caption;
            break;
        default:
            ADD_FAILURE() << "unknown type of " << row.Caption;
        }
    }
}

struct RowCase {
    int functionIndex;
    std::int32_t code;
    std::int32_t menuId;
    std::string_view caption;
    std::uint8_t type;
};

class FunctionKindRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(FunctionKindRows, HoldTheirValues) {
    const RowCase& c = GetParam();
    // A look-up gives an optional row, empty for an index outside the table.
    const auto row = FunctionKindRow(c.functionIndex);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->FunctionCode, c.code);
    EXPECT_EQ(row->MenuID, c.menuId);
    EXPECT_EQ(row->Caption, c.caption);
    EXPECT_EQ(row->FunctionType, c.type);
}

// Every row, so that two rows exchanged ("Copy" and "Paste") or a wrong
// code in any of them shows.
const RowCase kFunctionKindRows[] = {
    RowCase{0, 1, 1, "Click", 1},
    RowCase{1, 2, 2, "Right Click", 1},
    RowCase{2, 3, 3, "Middle Button", 1},
    RowCase{3, 5, 4, "Forward", 1},
    RowCase{4, 4, 5, "Backward", 1},
    RowCase{5, 16, 6, "Single Key", 8},
    RowCase{6, 15, 7, "Combo Key", 3},
    RowCase{7, 15, 801, "Cut", 3},
    RowCase{8, 15, 802, "Copy", 3},
    RowCase{9, 15, 803, "Paste", 3},
    RowCase{10, 15, 804, "Select All", 3},
    RowCase{11, 15, 805, "Find", 3},
    RowCase{12, 15, 806, "New", 3},
    RowCase{13, 15, 807, "Print", 3},
    RowCase{14, 15, 808, "Save", 3},
    RowCase{15, 15, 901, "Switch Window", 3},
    RowCase{16, 15, 902, "Close Window", 3},
    RowCase{17, 15, 903, "Open Explorer", 3},
    RowCase{18, 15, 904, "Run", 3},
    RowCase{19, 15, 905, "Show Desktop", 3},
    RowCase{20, 15, 906, "Lock PC", 3},
    RowCase{21, 14, 1001, "Play/Pause", 10},
    RowCase{22, 14, 1002, "Stop", 10},
    RowCase{23, 14, 1003, "Previous", 10},
    RowCase{24, 14, 1004, "Next", 10},
    RowCase{25, 14, 1005, "Volume Up", 10},
    RowCase{26, 14, 1006, "Volume Down", 10},
    RowCase{27, 14, 1007, "Mute", 10},
    RowCase{28, 19, 1008, "Mute(Microphone)", 11},
    RowCase{29, 17, 11, "Macro", 4},
    RowCase{30, 8, 12, "DPI Switch", 0},
    RowCase{31, 17, 13, "Macro Play", 4},
    RowCase{32, 19, 14, "Macro Record", 11},
    RowCase{33, 10, 15, "DPI +", 0},
    RowCase{34, 9, 16, "DPI -", 0},
    RowCase{35, 13, 17, "Profile Switch", 1},
    RowCase{36, 14, 18, "Disable", 10},
};

// One instance per row of the list, all 37.
INSTANTIATE_TEST_SUITE_P(AllRows, FunctionKindRows, ::testing::ValuesIn(kFunctionKindRows));

TEST(FunctionKindTable, MenuIDLookUpsRoundTrip) {
    // Every index must map to a menu ID that maps back to the same index; a repeated menu ID would
    // break the round trip.
    for (int i = 0; i < kFunctionKindCount; ++i) {
        const auto menuId = MenuIDOfFunctionIndex(i);
        ASSERT_TRUE(menuId) << i;
        EXPECT_EQ(FunctionIndexOfMenuID(*menuId), i);
    }
}

struct LookUpCase {
    int from;
    std::optional<int> to;
};

class MenuIDToFunctionIndex : public ::testing::TestWithParam<LookUpCase> {};

TEST_P(MenuIDToFunctionIndex, FindsTheRow) {
    EXPECT_EQ(FunctionIndexOfMenuID(GetParam().from), GetParam().to);
}

// Menu IDs 1102 to 1122, 21 library entries, all give the "Macro" row 29; IDs that belong to no
// row give nothing.
INSTANTIATE_TEST_SUITE_P(
    MenuIDs, MenuIDToFunctionIndex,
    ::testing::Values(LookUpCase{1, 0}, LookUpCase{4, 3}, LookUpCase{801, 7}, LookUpCase{1008, 28},
                      LookUpCase{11, 29}, LookUpCase{18, 36},
                      // library macros 0 and 20 are "Macro"
                      LookUpCase{1102, 29}, LookUpCase{1122, 29},
                      // past the library, the manager entry and the group parents
                      LookUpCase{1123, std::nullopt}, LookUpCase{1101, std::nullopt},
                      LookUpCase{8, std::nullopt}, LookUpCase{9, std::nullopt},
                      LookUpCase{10, std::nullopt}, LookUpCase{0, std::nullopt},
                      LookUpCase{-1, std::nullopt}, LookUpCase{19, std::nullopt}));

class FunctionIndexToMenuID : public ::testing::TestWithParam<LookUpCase> {};

TEST_P(FunctionIndexToMenuID, GivesOnlyRowsOfTheTable) {
    EXPECT_EQ(MenuIDOfFunctionIndex(GetParam().from), GetParam().to);
    // The row look-up must agree with the menu ID look-up on which indexes exist.
    EXPECT_EQ(FunctionKindRow(GetParam().from).has_value(), GetParam().to.has_value());
}

// 37 is one past the last row, so it and larger indexes give nothing.
INSTANTIATE_TEST_SUITE_P(Indexes, FunctionIndexToMenuID,
                         ::testing::Values(LookUpCase{0, 1}, LookUpCase{31, 13}, LookUpCase{36, 18},
                                           LookUpCase{37, std::nullopt},
                                           LookUpCase{-1, std::nullopt},
                                           LookUpCase{65535, std::nullopt}));

struct EntryCase {
    std::int32_t menuId;
    std::uint16_t functionIndex;
    std::optional<int> shown;
};

class EffectiveMenuIDOfEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EffectiveMenuIDOfEntry, FallsBackToTheRow) {
    // The entry starts as zeros so that only the two fields set here can affect the result.
    auto entry = ZeroRecord<TBUTTONFUNCINFO>();
    entry.MenuID = GetParam().menuId;
    entry.FunctionIndex = GetParam().functionIndex;
    // A non-zero menu ID is shown as stored, even when it differs from the row's own, as 12 with
    // row 5 shows; a zero one falls back to the row's menu ID (index 31 gives 13), and with no row
    // there is none.
    EXPECT_EQ(EffectiveMenuID(entry), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Entries, EffectiveMenuIDOfEntry,
                         ::testing::Values(EntryCase{0, 31, 13}, EntryCase{0, 0, 1},
                                           EntryCase{1104, 29, 1104}, EntryCase{12, 5, 12},
                                           EntryCase{0, 37, std::nullopt}));

struct MaskCase {
    int button;
    std::optional<std::array<std::uint8_t, 3>> mask;
};

class ButtonMaskTable : public ::testing::TestWithParam<MaskCase> {};

TEST_P(ButtonMaskTable, SetsTheButtonsBit) {
    // Button n sets bit n mod 8 of byte n / 8: button 15 gives 0x80 in byte 1.
    EXPECT_EQ(ButtonMaskOf(GetParam().button), GetParam().mask);
}

using Mask = std::array<std::uint8_t, 3>;

// Three bytes cover buttons 0 to 23; 24 and negative buttons give no mask.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonMaskTable,
    ::testing::Values(MaskCase{0, Mask{0x01, 0x00, 0x00}}, MaskCase{7, Mask{0x80, 0x00, 0x00}},
                      MaskCase{8, Mask{0x00, 0x01, 0x00}}, MaskCase{15, Mask{0x00, 0x80, 0x00}},
                      MaskCase{16, Mask{0x00, 0x00, 0x01}}, MaskCase{23, Mask{0x00, 0x00, 0x80}},
                      MaskCase{24, std::nullopt}, MaskCase{-1, std::nullopt}));

} // namespace
} // namespace qv
