// The key tables: the rows as documented, the table choice rule and the
// consistency of both tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "device/KeyTables.h"

namespace qv {
namespace {

// One look-up: a VK code and an extended flag, with the usage KeyToHIDCode must return and the
// name KeyDescriptionOf must return for that same pair.
struct LookupCase {
    int vk;
    int extended;
    std::int32_t hid;
    const char* description;
};

class KeyLookup : public ::testing::TestWithParam<LookupCase> {};

// Both look-ups must make the same table choice, so each case checks usage and name together.
TEST_P(KeyLookup, GivesUsageAndName) {
    const LookupCase& c = GetParam();
    EXPECT_EQ(KeyToHIDCode(c.vk, c.extended), c.hid);
    EXPECT_EQ(KeyDescriptionOf(c.vk, c.extended), c.description);
}

// Flags 0 and 224 read the standard table, so VK 0x2E gives keypad Delete 0x63. Flags 1 and 225
// read the extended table's defined row, or else a standard row marked extended, as VOLUME_MUTE at
// 0xAD. 0x41 with flag 1 has neither and gets the extended filler row, usage 0. Other flags (2,
// 0xE2, -1) read the extended table with no fallback. Codes below 0 or from 300 on give usage 0
// and an empty name, while 299 is still a row.
INSTANTIATE_TEST_SUITE_P(
    ChoiceRule, KeyLookup,
    ::testing::Values(
        // Delete and Enter: keypad form when standard, cluster form when extended.
        LookupCase{0x2E, 0, 0x63, "Keypad DEL"}, LookupCase{0x2E, 224, 0x63, "Keypad DEL"},
        LookupCase{0x2E, 1, 0x4C, "DEL"}, LookupCase{0x2E, 225, 0x4C, "DEL"},
        LookupCase{0x0D, 0, 0x28, "ENTER"}, LookupCase{0x0D, 1, 0x58, "ENTER"},
        LookupCase{0x2D, 0, 0x62, "Keypad 0 Insert"}, LookupCase{0x2D, 1, 0x49, "INS"},
        LookupCase{0x25, 0, 0x5C, "LEFT ARROW"}, LookupCase{0x25, 1, 0x50, "LEFT ARROW"},
        // Keys whose standard row is marked extended are found there either way.
        LookupCase{0xAD, 1, 0xE2, "VOLUME_MUTE"}, LookupCase{0xAD, 0, 0xE2, "VOLUME_MUTE"},
        LookupCase{0xA6, 1, 0x224, "BROWSER_BACK"}, LookupCase{0x5B, 1, 0xE3, "L WIN"},
        LookupCase{0xA3, 225, 0xE4, "R CTRL"},
        // An extended key without an extended row.
        LookupCase{0x41, 1, 0, "UNDEFINED_041"}, LookupCase{0x41, 0, 0x04, "A"},
        // Any other flag reads the extended table directly.
        LookupCase{0xAD, 2, 0, "UNDEFINED_0AD"}, LookupCase{0x0D, 0xE2, 0x58, "ENTER"},
        LookupCase{0x41, -1, 0, "UNDEFINED_041"},
        // Outside the tables: no usage, no name.
        LookupCase{300, 0, 0, ""}, LookupCase{-1, 0, 0, ""}, LookupCase{300, 1, 0, ""},
        LookupCase{-1, 225, 0, ""}, LookupCase{299, 0, 0, "UNDEFINED_12B"},
        // Defaults and unnamed codes.
        LookupCase{184, 0, 0, "UNDEFINED_0B8"}, LookupCase{0x05, 0, 0, "Undefined"},
        LookupCase{0xE0, 0, 0, "Undefined"}, LookupCase{0x00, 0, 0, ""},
        LookupCase{0x10, 0, 0, "SHIFT"},
        // The keypad point and the power key.
        LookupCase{0x6E, 0, 0x63, "NUMPAD ."}, LookupCase{0xFF, 1, 0x4C, "UNMAPPED KEY (DEL)"},
        LookupCase{0xFF, 0, 0, "UNDEFINED_0FF"}));

// The rule-built rows: letters, digits, function keys and keypad digits.
struct RangeCase {
    // Each range is count consecutive VK codes whose usage and one-character name both step by one
    // from the first row.
    int firstVK;
    int count;
    int firstHID;
    char firstName; // the one-character name (and description) of the first row
};

// Digits start at 1 because 0 breaks the run: 1 to 9 take 0x1E to 0x26, and 0 takes the next
// usage, 0x27, at VK 0x30, so it is checked on its own below.
TEST(KeyTables, RuleRowsFollowTheirRanges) {
    const RangeCase ranges[] = {
        {0x41, 26, 0x04, 'A'},
        {0x31, 9, 0x1E, '1'},
    };
    for (const RangeCase& r : ranges) {
        for (int i = 0; i < r.count; ++i) {
            const std::string name(1, static_cast<char>(r.firstName + i));
            const TKeyboardInfoTable& row = StandardKeyTable()[r.firstVK + i];
            SCOPED_TRACE(name);
            EXPECT_EQ(row.VKName, "VK_" + name);
            EXPECT_EQ(row.KeyDescription, name);
            EXPECT_EQ(row.HIDCode, r.firstHID + i);
            EXPECT_EQ(row.Extended, kStandardKeyFlag);
            EXPECT_EQ(row.ScanCode, 0);
        }
    }
    const TKeyboardInfoTable& zero = StandardKeyTable()[0x30];
    EXPECT_EQ(zero.VKName, "VK_0");
    EXPECT_EQ(zero.KeyDescription, "0");
    EXPECT_EQ(zero.HIDCode, 0x27);

    // F1 to F12 (VK 0x70 to 0x7B) take usages 0x3A to 0x45, and F13 to F24 continue at 0x68, so
    // F13 is 0x68 and F24 is 0x73.
    for (int n = 1; n <= 24; ++n) {
        const TKeyboardInfoTable& row = StandardKeyTable()[0x70 + n - 1];
        SCOPED_TRACE(n);
        EXPECT_EQ(row.VKName, "VK_F" + std::to_string(n));
        EXPECT_EQ(row.KeyDescription, "F" + std::to_string(n));
        EXPECT_EQ(row.HIDCode, n <= 12 ? 0x3A + n - 1 : 0x68 + n - 13);
    }
    // NUMPAD0 at VK 0x60 takes 0x62, while NUMPAD1 to NUMPAD9 take 0x59 to 0x61, so the usages are
    // listed rather than computed.
    const int keypadUsages[] = {0x62, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F, 0x60, 0x61};
    for (int n = 0; n <= 9; ++n) {
        const TKeyboardInfoTable& row = StandardKeyTable()[0x60 + n];
        SCOPED_TRACE(n);
        EXPECT_EQ(row.VKName, "VK_NUMPAD" + std::to_string(n));
        EXPECT_EQ(row.KeyDescription, "NUMPAD " + std::to_string(n));
        EXPECT_EQ(row.HIDCode, keypadUsages[n]);
    }
}

// These codes have a named row but no key: a two-digit hex name, the description "Undefined", no
// usage and the standard flag, unlike the three-digit filler rows.
TEST(KeyTables, UnnamedCodesAreMarkedUndefined) {
    const int unnamed[] = {5,   6,   7,   10,  11,  14,  15,  21,  22,  23,  24,  25,  26,
                           28,  29,  30,  31,  58,  59,  60,  61,  62,  63,  64,  94,  95,
                           136, 137, 138, 139, 140, 141, 142, 143, 146, 147, 148, 149, 150,
                           151, 152, 153, 154, 155, 156, 157, 158, 159, 224};
    for (int vk : unnamed) {
        char name[32];
        std::snprintf(name, sizeof name, "VK_UNDEFINED_%02X", vk);
        const TKeyboardInfoTable& row = StandardKeyTable()[vk];
        SCOPED_TRACE(vk);
        EXPECT_EQ(row.VKName, name);
        EXPECT_EQ(row.KeyDescription, "Undefined");
        EXPECT_EQ(row.HIDCode, kNoHIDCode);
        EXPECT_EQ(row.Extended, kStandardKeyFlag);
    }
}

// Filler rows are recognised by a three-digit hex suffix. So for code 14 only "VK_UNDEFINED_00E"
// counts as filler, while the named row "VK_UNDEFINED_0E" counts as defined.
bool IsDefaultRow(const TKeyboardInfoTable& row, std::size_t index) {
    char name[32];
    std::snprintf(name, sizeof name, "VK_UNDEFINED_%03zX", index);
    return row.VKName == name;
}

TEST(KeyTables, DefaultRowsFillTheRest) {
    struct TableCase {
        std::span<const TKeyboardInfoTable> table;
        std::int32_t extended;
        std::size_t definedRows;
    };
    // The standard count 199 is 184 rows for VK 0 to 183, 7 for 186 to 192 and 8 for 219 to 226.
    // The extended table's 12 are exactly the rows of kDocumentedExtended.
    const TableCase tables[] = {{StandardKeyTable(), kStandardKeyFlag, 199},
                                {ExtendedKeyTable(), kExtendedKeyFlag, 12}};
    for (const TableCase& t : tables) {
        // Both tables must have kKeyTableSize rows; a shorter one would make the per-index checks
        // below read past its end, so the test stops here instead.
        ASSERT_EQ(t.table.size(), static_cast<std::size_t>(kKeyTableSize));
        std::size_t defined = 0;
        for (std::size_t i = 0; i < t.table.size(); ++i) {
            const TKeyboardInfoTable& row = t.table[i];
            if (!IsDefaultRow(row, i)) {
                ++defined;
                continue;
            }
            char description[32];
            std::snprintf(description, sizeof description, "UNDEFINED_%03zX", i);
            SCOPED_TRACE(row.VKName);
            EXPECT_EQ(row.KeyDescription, description);
            EXPECT_EQ(row.HIDCode, kNoHIDCode);
            EXPECT_EQ(row.ScanCode, 0);
            // A filler row keeps its own table's flag, so the extended table's filler is marked
            // extended.
            EXPECT_EQ(row.Extended, t.extended);
        }
        EXPECT_EQ(defined, t.definedRows);
    }
    // The standard table defines VK 0 to 183, 186 to 192 and 219 to 226.
    for (std::size_t i = 0; i < StandardKeyTable().size(); ++i) {
        // Uses the same ranges as the count above, checked code by code, so a row defined in the
        // wrong place reports its index.
        const bool expectDefined = i <= 183 || (i >= 186 && i <= 192) || (i >= 219 && i <= 226);
        EXPECT_EQ(!IsDefaultRow(StandardKeyTable()[i], i), expectDefined) << i;
    }
}

// For each table: each row sits at the index of its VK code, carries one of the two flags, has no
// usage or one in 1 to 0x3FF, and has a VKName no other row of that table uses.
TEST(KeyTables, RowsAreConsistent) {
    for (auto table : {StandardKeyTable(), ExtendedKeyTable()}) {
        std::set<std::string> names;
        std::set<std::string> descriptions;
        for (std::size_t i = 0; i < table.size(); ++i) {
            const TKeyboardInfoTable& row = table[i];
            SCOPED_TRACE(row.VKName);
            EXPECT_EQ(row.VKCode, static_cast<std::int32_t>(i));
            EXPECT_TRUE(row.Extended == kStandardKeyFlag || row.Extended == kExtendedKeyFlag);
            // The 0x3FF bound leaves room for consumer-page usages such as BROWSER_FAVORITES at
            // 0x22A.
            EXPECT_TRUE(row.HIDCode == kNoHIDCode || (row.HIDCode > 0 && row.HIDCode <= 0x3FF));
            EXPECT_TRUE(names.insert(row.VKName).second) << "VKName used twice";
            // A key shown under a name must be told apart from every other key
            // of its table; only the unassigned codes share "Undefined".
            if (row.HIDCode != kNoHIDCode) {
                // Descriptions are compared within one table only, so ENTER may appear in both
                // tables.
                EXPECT_TRUE(descriptions.insert(row.KeyDescription).second)
                    << "description used twice: " << row.KeyDescription;
            }
        }
    }
    // The standard table mixes both flags (VK_LWIN is marked extended), but every extended-table
    // row, filler included, must carry the extended flag.
    for (const TKeyboardInfoTable& row : ExtendedKeyTable()) {
        EXPECT_EQ(row.Extended, kExtendedKeyFlag);
    }
}

// Every fixed row as documented: VK, name, scan code, extended mark, usage
// (-1 for none) and description.
struct DocumentedRow {
    int vk;
    const char* name;
    int scanCode;
    int extended;
    int hid;
    const char* description;
};

// Short aliases for the two flags, so each documented row fits on one line.
constexpr int S = kStandardKeyFlag;
constexpr int E = kExtendedKeyFlag;

// Only the fixed rows; letters, digits, function keys, keypad digits and the unnamed codes are
// checked by the rule tests above.
constexpr DocumentedRow kDocumentedStandard[] = {
    {0x00, "VK_NULL", 0, S, -1, ""},
    {0x01, "VK_LBUTTON", 0, S, -1, "Mouse Left Click"},
    {0x02, "VK_RBUTTON", 0, S, -1, "Mouse Right Click"},
    {0x03, "VK_CANCEL", 0, S, -1, "Control Break"},
    {0x04, "VK_MBUTTON", 0, S, -1, "Mouse Middle Click"},
    {0x08, "VK_BACK", 0, S, 0x2A, "BACKSPACE"},
    {0x09, "VK_TAB", 0, S, 0x2B, "TAB"},
    {0x0C, "VK_CLEAR", 0, S, 0x9C, "CLEAR"},
    {0x0D, "VK_RETURN", 0, S, 0x28, "ENTER"},
    {0x10, "VK_SHIFT", 0, S, -1, "SHIFT"},
    {0x11, "VK_CONTROL", 0, S, -1, "CTRL"},
    {0x12, "VK_MENU", 0, S, -1, "ALT"},
    {0x13, "VK_PAUSE", 0, S, 0x48, "PAUSE"},
    {0x14, "VK_CAPITAL", 0, S, 0x39, "CAPS LOCK"},
    {0x1B, "VK_ESCAPE", 0, S, 0x29, "ESC"},
    {0x20, "VK_SPACE", 0, S, 0x2C, "SPACEBAR"},
    {0x21, "VK_PRIOR", 0, S, 0x61, "PAGE UP"},
    {0x22, "VK_NEXT", 0, S, 0x5B, "PAGE DOWN"},
    {0x23, "VK_END", 0, S, 0x59, "END"},
    {0x24, "VK_HOME", 0, S, 0x5F, "HOME"},
    {0x25, "VK_LEFT", 0, S, 0x5C, "LEFT ARROW"},
    {0x26, "VK_UP", 0, S, 0x60, "UP ARROW"},
    {0x27, "VK_RIGHT", 0, S, 0x5E, "RIGHT ARROW"},
    {0x28, "VK_DOWN", 0, S, 0x5A, "DOWN ARROW"},
    {0x29, "VK_SELECT", 0, S, -1, "SELECT"},
    {0x2A, "VK_PRINT", 0, S, -1, "PRINT"},
    {0x2B, "VK_EXECUTE", 0, S, -1, "EXECUTE"},
    {0x2C, "VK_SNAPSHOT", 0, E, 0x46, "PRINT SCREEN"},
    {0x2D, "VK_NUMPAD0_INSERT", 0, S, 0x62, "Keypad 0 Insert"},
    {0x2E, "VK_DELETE", 0, S, 0x63, "Keypad DEL"},
    {0x2F, "VK_HELP", 0, S, -1, "HELP"},
    {0x5B, "VK_LWIN", 0, E, 0xE3, "L WIN"},
    {0x5C, "VK_RWIN", 0, E, 0xE7, "R WIN"},
    {0x5D, "VK_APP", 0, E, 0x65, "APP"},
    {0x6A, "VK_MULTIPLY", 0, S, 0x55, "*"},
    {0x6B, "VK_ADD", 0, S, 0x57, "+"},
    {0x6C, "VK_SEPARATOR", 0, S, 0x97, "Separator"},
    {0x6D, "VK_SUBTRACT", 0, S, 0x56, "-"},
    {0x6E, "VK_DECIMAL", 0, S, 0x63, "NUMPAD ."},
    {0x6F, "VK_DIVIDE", 0, E, 0x54, "/"},
    {0x90, "VK_NUMLOCK", 0, E, 0x53, "NUM LOCK"},
    {0x91, "VK_SCROLL", 0, S, 0x47, "Scroll Lock"},
    {0xA0, "VK_LSHIFT", 0, S, 0xE1, "L SHIFT"},
    {0xA1, "VK_RSHIFT", 0, E, 0xE5, "R SHIFT"},
    {0xA2, "VK_LCONTROL", 0, S, 0xE0, "L CTRL"},
    {0xA3, "VK_RCONTROL", 0, E, 0xE4, "R CTRL"},
    {0xA4, "VK_LMENU", 0, S, 0xE2, "L ALT"},
    {0xA5, "VK_RMENU", 0, E, 0xE6, "R ALT"},
    {0xA6, "VK_BROWSER_BACK", 0, E, 0x224, "BROWSER_BACK"},
    {0xA7, "VK_BROWSER_FORWARD", 0, E, 0x225, "BROWSER_FORWARD"},
    {0xA8, "VK_BROWSER_REFRESH", 0, E, 0x227, "BROWSER_REFRESH"},
    {0xA9, "VK_BROWSER_STOP", 0, E, 0x226, "BROWSER_STOP"},
    {0xAA, "VK_BROWSER_SEARCH", 0, E, 0x221, "BROWSER_SEARCH"},
    {0xAB, "VK_BROWSER_FAVORITES", 0, E, 0x22A, "BROWSER_FAVORITES"},
    {0xAC, "VK_BROWSER_HOME", 0, E, 0x223, "BROWSER_HOME"},
    {0xAD, "VK_VOLUME_MUTE", 0, E, 0xE2, "VOLUME_MUTE"},
    {0xAE, "VK_VOLUME_DOWN", 0, E, 0xEA, "VOLUME_DOWN"},
    {0xAF, "VK_VOLUME_UP", 0, E, 0xE9, "VOLUME_UP"},
    {0xB0, "VK_MEDIA_NEXT_TRACK", 0, E, 0xB5, "MEDIA_NEXT_TRACK"},
    {0xB1, "VK_MEDIA_PREV_TRACK", 0, E, 0xB6, "MEDIA_PREV_TRACK"},
    {0xB2, "VK_MEDIA_STOP", 0, E, 0xB7, "MEDIA_STOP"},
    {0xB3, "VK_MEDIA_PLAY_PAUSE", 0, E, 0xCD, "MEDIA_PLAY_PAUSE"},
    {0xB4, "VK_LAUNCH_MAIL", 0, E, 0x18A, "LAUNCH_MAIL"},
    {0xB5, "VK_LAUNCH_MEDIA_SELECT", 0, E, 0x183, "LAUNCH_MEDIA_SELECT"},
    {0xB6, "VK_LAUNCH_APP1", 0, E, 0x194, "LAUNCH_APP1"},
    {0xB7, "VK_LAUNCH_APP2", 0, E, 0x192, "LAUNCH_APP2"},
    {0xBA, "VK_OEM_1", 0x27, S, 0x33, ";:"},
    {0xBB, "VK_OEM_PLUS", 0x0D, S, 0x2E, "="},
    {0xBC, "VK_OEM_COMMA", 0x33, S, 0x36, ",<"},
    {0xBD, "VK_OEM_MINUS", 0x0C, S, 0x2D, "-_"},
    {0xBE, "VK_OEM_PERIOD", 0x34, S, 0x37, "."},
    {0xBF, "VK_OEM_2", 0x35, S, 0x38, "/?"},
    {0xC0, "VK_OEM_3", 0x29, S, 0x35, "~`"},
    {0xDB, "VK_OEM_4", 0x1A, S, 0x2F, "[{"},
    {0xDC, "VK_OEM_5", 0x2B, S, 0x31, "\\|"},
    {0xDD, "VK_OEM_6", 0x1B, S, 0x30, "]}"},
    {0xDE, "VK_OEM_7", 0x28, S, 0x34, "'\""},
    {0xDF, "VK_OEM_8", 0, S, -1, "None"},
    {0xE1, "VK_OEM_AX", 0, S, -1, "AX"},
    {0xE2, "VK_OEM_102", 0x56, S, 0x64, "Europe 2 (Note 2)"},
};

// All twelve defined rows of the extended table; the rest of it is filler.
constexpr DocumentedRow kDocumentedExtended[] = {
    {0x0D, "VK_RETURN", 0, E, 0x58, "ENTER"},    {0x21, "VK_PRIOR", 0, E, 0x4B, "PAGE UP"},
    {0x22, "VK_NEXT", 0, E, 0x4E, "PAGE DOWN"},  {0x23, "VK_END", 0, E, 0x4D, "END"},
    {0x24, "VK_HOME", 0, E, 0x4A, "HOME"},       {0x25, "VK_LEFT", 0, E, 0x50, "LEFT ARROW"},
    {0x26, "VK_UP", 0, E, 0x52, "UP ARROW"},     {0x27, "VK_RIGHT", 0, E, 0x4F, "RIGHT ARROW"},
    {0x28, "VK_DOWN", 0, E, 0x51, "DOWN ARROW"}, {0x2D, "VK_INSERT", 0, E, 0x49, "INS"},
    {0x2E, "VK_DELETE", 0, E, 0x4C, "DEL"},      {0xFF, "VK_POWER", 0x5E, E, 0x4C, "UNMAPPED KEY (DEL)"},
};

// Compares every field of each documented row, then reaches the same row through the two look-ups
// with lookupFlag. Flag 0 reads the standard table, and flag 1 finds each extended row because all
// of them are defined.
void ExpectDocumented(std::span<const TKeyboardInfoTable> table,
                      std::span<const DocumentedRow> rows, int lookupFlag) {
    for (const DocumentedRow& d : rows) {
        SCOPED_TRACE(d.name);
        const TKeyboardInfoTable& row = table[d.vk];
        EXPECT_EQ(row.VKName, d.name);
        EXPECT_EQ(row.VKCode, d.vk);
        EXPECT_EQ(row.ScanCode, d.scanCode);
        EXPECT_EQ(row.Extended, d.extended);
        EXPECT_EQ(row.HIDCode, d.hid);
        EXPECT_EQ(row.KeyDescription, d.description);
        // The look-ups reach the row through the choice rule.
        EXPECT_EQ(KeyToHIDCode(d.vk, lookupFlag), d.hid == -1 ? 0 : d.hid);
        EXPECT_EQ(KeyDescriptionOf(d.vk, lookupFlag), d.description);
    }
}

TEST(KeyTables, DocumentedRowsAreExact) {
    ExpectDocumented(StandardKeyTable(), kDocumentedStandard, 0);
    ExpectDocumented(ExtendedKeyTable(), kDocumentedExtended, 1);
}

// Counts rows with a nonzero scan code in both tables. VK_OEM_1 to VK_OEM_3 (0xBA to 0xC0) are
// seven and VK_OEM_4 to VK_OEM_7 are four, making the eleven; VK_OEM_102 and VK_POWER bring it to
// 13.
TEST(KeyTables, ScanCodesOnlyWhereDocumented) {
    int withScanCode = 0;
    for (auto table : {StandardKeyTable(), ExtendedKeyTable()}) {
        for (const TKeyboardInfoTable& row : table) {
            withScanCode += row.ScanCode != 0;
        }
    }
    // The eleven OEM punctuation rows, VK_OEM_102 and VK_POWER.
    EXPECT_EQ(withScanCode, 13);
}

} // namespace
} // namespace qv
