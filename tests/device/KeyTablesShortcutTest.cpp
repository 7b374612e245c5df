// The modifier helpers and the shortcut tables.
#include <gtest/gtest.h>

#include "device/KeyTables.h"

namespace qv {
namespace {

// Bits 1, 2, 4 and 8 name Alt, Ctrl, Shift and WIN in that order, so 9 gives "Alt+WIN+"; 0xFFF2
// shows that only the low four bits are read, its 2 naming Ctrl alone.
TEST(Modifiers, PrefixNamesEachBitInOrder) {
    const struct {
        std::uint16_t modifiers;
        const char* prefix;
    } cases[] = {
        {0, ""},           {1, "Alt+"},        {2, "Ctrl+"},    {4, "Shift+"},
        {8, "WIN+"},       {6, "Ctrl+Shift+"}, {9, "Alt+WIN+"}, {15, "Alt+Ctrl+Shift+WIN+"},
        {16, ""}, // bits beyond the four modifiers name nothing
        {0xFFF2, "Ctrl+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ModifierPrefix(c.modifiers), c.prefix) << c.modifiers;
    }
}

TEST(Modifiers, HidByteMovesEachBit) {
    // Program set bit -> HID modifier bit: Alt 1 -> 4, Ctrl 2 -> 1,
    // Shift 4 -> 2, Win 8 -> 8.
    const struct {
        std::uint16_t program;
        std::uint8_t hid;
    } bits[] = {{1, 4}, {2, 1}, {4, 2}, {8, 8}};
    // Builds the expected byte for all sixteen combinations by or-ing in the HID bit of each
    // program bit that is set.
    for (std::uint16_t m = 0; m < 16; ++m) {
        std::uint8_t expected = 0;
        for (const auto& b : bits) {
            if (m & b.program) {
                expected |= b.hid;
            }
        }
        EXPECT_EQ(ModifiersToHID(m), expected) << m;
    }
    // Ctrl and Shift (2 | 4) become HID bits 1 | 2 = 3.
    EXPECT_EQ(ModifiersToHID(6), 3);
    EXPECT_EQ(ModifiersToHID(0x10), 0);
}

struct ComboRow {
    std::uint16_t vk;
    std::uint16_t modifiers;
};

// Every index below kShortcutTableSize must be readable. The 0xFFFF fill exposes any field the
// getter leaves unwritten, and indices past the given rows must come back all zero. Only
// nKeyValue1 and nModifier carry data; the extended flags and the second key stay zero.
void ExpectComboTable(bool (*get)(int, TCOMBOKEYINFO&), std::span<const ComboRow> rows) {
    for (int i = 0; i < kShortcutTableSize; ++i) {
        TCOMBOKEYINFO entry{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        ASSERT_TRUE(get(i, entry));
        const ComboRow expected = static_cast<std::size_t>(i) < rows.size()
                                      ? rows[static_cast<std::size_t>(i)]
                                      : ComboRow{0, 0};
        SCOPED_TRACE(i);
        EXPECT_EQ(entry.nKeyValue1, expected.vk);
        EXPECT_EQ(entry.nKey1Extended, 0);
        EXPECT_EQ(entry.nKeyValue2, 0);
        EXPECT_EQ(entry.nKey2Extended, 0);
        EXPECT_EQ(entry.nModifier, expected.modifiers);
    }
}

TEST(Shortcuts, EditTableHoldsCtrlShortcuts) {
    // Cut, Copy, Paste, Select All, Find, New, Print, Save.
    const ComboRow rows[] = {{0x58, 2}, {0x43, 2}, {0x56, 2}, {0x41, 2},
                             {0x46, 2}, {0x4E, 2}, {0x50, 2}, {0x53, 2}};
    ExpectComboTable(GetEditComboKey, rows);
}

TEST(Shortcuts, SystemTableHoldsAltAndWinShortcuts) {
    // Switch Window, Close Window, Open Explorer, Run, Show Desktop, Lock PC.
    const ComboRow rows[] = {{0x09, 1}, {0x73, 1}, {0x45, 8}, {0x52, 8}, {0x44, 8}, {0x4C, 8}};
    ExpectComboTable(GetSystemComboKey, rows);
}

// Consumer usages go into nKeyValue1 with no modifier, and 0x183 shows the field holds more than a
// byte; slots from 8 to the table's end read as zero.
TEST(Shortcuts, MediaTableHoldsConsumerUsages) {
    const std::uint16_t usages[] = {0xCD, 0xB7, 0xB6, 0xB5, 0xE9, 0xEA, 0xE2, 0x183};
    for (int i = 0; i < kShortcutTableSize; ++i) {
        THID_CODE_INFO entry{0xFFFF, 0xFFFF, 0xFFFF};
        ASSERT_TRUE(GetMediaHIDCode(i, entry));
        SCOPED_TRACE(i);
        EXPECT_EQ(entry.nKeyValue1, i < 8 ? usages[i] : 0);
        EXPECT_EQ(entry.nKeyValue2, 0);
        EXPECT_EQ(entry.nModifier, 0);
    }
}

// Negative and too-large indices make all three getters return false and leave the 7s in place, so
// a caller's earlier values survive a failed read.
TEST(Shortcuts, IndexOutsideTheTableLeavesTheDestination) {
    for (int index : {-1, 50, 1000}) {
        TCOMBOKEYINFO combo{7, 7, 7, 7, 7};
        EXPECT_FALSE(GetEditComboKey(index, combo));
        EXPECT_FALSE(GetSystemComboKey(index, combo));
        EXPECT_EQ(combo.nKeyValue1, 7);
        EXPECT_EQ(combo.nModifier, 7);
        THID_CODE_INFO hid{7, 7, 7};
        EXPECT_FALSE(GetMediaHIDCode(index, hid));
        EXPECT_EQ(hid.nKeyValue1, 7);
        EXPECT_EQ(hid.nModifier, 7);
    }
}

} // namespace
} // namespace qv
