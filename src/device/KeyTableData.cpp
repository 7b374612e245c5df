// The rows of the two key tables. Every row first gets an "undefined" default
// named after its index; the rows below then overwrite their index.
#include "device/KeyTableData.h"

#include <cstdio>
#include <string_view>

namespace qv {
namespace {

// Short names for the table's flag and no-usage values.
constexpr int kNone = kNoHIDCode;
constexpr int kStd = kStandardKeyFlag;
constexpr int kExt = kExtendedKeyFlag;

// One table row as written in the arrays below; vk is also the row's index in the table.
struct KeyRow {
    int vk;
    std::string_view name;
    // Zero in most rows; only the OEM punctuation keys and the 0xFF row give one.
    int scanCode;
    int extended;
    // kNone where the key has no usage; values above 0xFF are the consumer usages.
    int hidCode;
    std::string_view description;
};

// Standard-table rows that follow no rule. The navigation keys map to the
// keypad usages, which is what a keypad key sends while NumLock is off; their
// dedicated-cluster forms are in the extended table.
constexpr KeyRow kStandardRows[] = {
    {0x00, "VK_NULL", 0, kStd, kNone, ""},
    {0x01, "VK_LBUTTON", 0, kStd, kNone, "Mouse Left Click"},
    {0x02, "VK_RBUTTON", 0, kStd, kNone, "Mouse Right Click"},
    {0x03, "VK_CANCEL", 0, kStd, kNone, "Control Break"},
    {0x04, "VK_MBUTTON", 0, kStd, kNone, "Mouse Middle Click"},
    {0x08, "VK_BACK", 0, kStd, 0x2A, "BACKSPACE"},
    {0x09, "VK_TAB", 0, kStd, 0x2B, "TAB"},
    {0x0C, "VK_CLEAR", 0, kStd, 0x9C, "CLEAR"},
    {0x0D, "VK_RETURN", 0, kStd, 0x28, "ENTER"},
    {0x10, "VK_SHIFT", 0, kStd, kNone, "SHIFT"},
    {0x11, "VK_CONTROL", 0, kStd, kNone, "CTRL"},
    {0x12, "VK_MENU", 0, kStd, kNone, "ALT"},
    {0x13, "VK_PAUSE", 0, kStd, 0x48, "PAUSE"},
    {0x14, "VK_CAPITAL", 0, kStd, 0x39, "CAPS LOCK"},
    {0x1B, "VK_ESCAPE", 0, kStd, 0x29, "ESC"},
    {0x20, "VK_SPACE", 0, kStd, 0x2C, "SPACEBAR"},
    {0x21, "VK_PRIOR", 0, kStd, 0x61, "PAGE UP"},
    {0x22, "VK_NEXT", 0, kStd, 0x5B, "PAGE DOWN"},
    {0x23, "VK_END", 0, kStd, 0x59, "END"},
    {0x24, "VK_HOME", 0, kStd, 0x5F, "HOME"},
    {0x25, "VK_LEFT", 0, kStd, 0x5C, "LEFT ARROW"},
    {0x26, "VK_UP", 0, kStd, 0x60, "UP ARROW"},
    {0x27, "VK_RIGHT", 0, kStd, 0x5E, "RIGHT ARROW"},
    {0x28, "VK_DOWN", 0, kStd, 0x5A, "DOWN ARROW"},
    {0x29, "VK_SELECT", 0, kStd, kNone, "SELECT"},
    {0x2A, "VK_PRINT", 0, kStd, kNone, "PRINT"},
    {0x2B, "VK_EXECUTE", 0, kStd, kNone, "EXECUTE"},
    {0x2C, "VK_SNAPSHOT", 0, kExt, 0x46, "PRINT SCREEN"},
    {0x2D, "VK_NUMPAD0_INSERT", 0, kStd, 0x62, "Keypad 0 Insert"},
    {0x2E, "VK_DELETE", 0, kStd, 0x63, "Keypad DEL"},
    {0x2F, "VK_HELP", 0, kStd, kNone, "HELP"},
    {0x5B, "VK_LWIN", 0, kExt, 0xE3, "L WIN"},
    {0x5C, "VK_RWIN", 0, kExt, 0xE7, "R WIN"},
    {0x5D, "VK_APP", 0, kExt, 0x65, "APP"},
    {0x6A, "VK_MULTIPLY", 0, kStd, 0x55, "*"},
    {0x6B, "VK_ADD", 0, kStd, 0x57, "+"},
    {0x6C, "VK_SEPARATOR", 0, kStd, 0x97, "Separator"},
    {0x6D, "VK_SUBTRACT", 0, kStd, 0x56, "-"},
    // Named like the keypad digits, so that it is not mistaken for VK_ADD.
    {0x6E, "VK_DECIMAL", 0, kStd, 0x63, "NUMPAD ."},
    {0x6F, "VK_DIVIDE", 0, kExt, 0x54, "/"},
    {0x90, "VK_NUMLOCK", 0, kExt, 0x53, "NUM LOCK"},
    {0x91, "VK_SCROLL", 0, kStd, 0x47, "Scroll Lock"},
    {0xA0, "VK_LSHIFT", 0, kStd, 0xE1, "L SHIFT"},
    {0xA1, "VK_RSHIFT", 0, kExt, 0xE5, "R SHIFT"},
    {0xA2, "VK_LCONTROL", 0, kStd, 0xE0, "L CTRL"},
    {0xA3, "VK_RCONTROL", 0, kExt, 0xE4, "R CTRL"},
    {0xA4, "VK_LMENU", 0, kStd, 0xE2, "L ALT"},
    {0xA5, "VK_RMENU", 0, kExt, 0xE6, "R ALT"},
    // Browser, media and launch keys carry Consumer page usages.
    {0xA6, "VK_BROWSER_BACK", 0, kExt, 0x224, "BROWSER_BACK"},
    {0xA7, "VK_BROWSER_FORWARD", 0, kExt, 0x225, "BROWSER_FORWARD"},
    {0xA8, "VK_BROWSER_REFRESH", 0, kExt, 0x227, "BROWSER_REFRESH"},
    {0xA9, "VK_BROWSER_STOP", 0, kExt, 0x226, "BROWSER_STOP"},
    {0xAA, "VK_BROWSER_SEARCH", 0, kExt, 0x221, "BROWSER_SEARCH"},
    {0xAB, "VK_BROWSER_FAVORITES", 0, kExt, 0x22A, "BROWSER_FAVORITES"},
    {0xAC, "VK_BROWSER_HOME", 0, kExt, 0x223, "BROWSER_HOME"},
    {0xAD, "VK_VOLUME_MUTE", 0, kExt, 0xE2, "VOLUME_MUTE"},
    {0xAE, "VK_VOLUME_DOWN", 0, kExt, 0xEA, "VOLUME_DOWN"},
    {0xAF, "VK_VOLUME_UP", 0, kExt, 0xE9, "VOLUME_UP"},
    {0xB0, "VK_MEDIA_NEXT_TRACK", 0, kExt, 0xB5, "MEDIA_NEXT_TRACK"},
    {0xB1, "VK_MEDIA_PREV_TRACK", 0, kExt, 0xB6, "MEDIA_PREV_TRACK"},
    {0xB2, "VK_MEDIA_STOP", 0, kExt, 0xB7, "MEDIA_STOP"},
    {0xB3, "VK_MEDIA_PLAY_PAUSE", 0, kExt, 0xCD, "MEDIA_PLAY_PAUSE"},
    {0xB4, "VK_LAUNCH_MAIL", 0, kExt, 0x18A, "LAUNCH_MAIL"},
    {0xB5, "VK_LAUNCH_MEDIA_SELECT", 0, kExt, 0x183, "LAUNCH_MEDIA_SELECT"},
    {0xB6, "VK_LAUNCH_APP1", 0, kExt, 0x194, "LAUNCH_APP1"},
    {0xB7, "VK_LAUNCH_APP2", 0, kExt, 0x192, "LAUNCH_APP2"},
    {0xBA, "VK_OEM_1", 0x27, kStd, 0x33, ";:"},
    {0xBB, "VK_OEM_PLUS", 0x0D, kStd, 0x2E, "="},
    {0xBC, "VK_OEM_COMMA", 0x33, kStd, 0x36, ",<"},
    {0xBD, "VK_OEM_MINUS", 0x0C, kStd, 0x2D, "-_"},
    {0xBE, "VK_OEM_PERIOD", 0x34, kStd, 0x37, "."},
    {0xBF, "VK_OEM_2", 0x35, kStd, 0x38, "/?"},
    {0xC0, "VK_OEM_3", 0x29, kStd, 0x35, "~`"},
    {0xDB, "VK_OEM_4", 0x1A, kStd, 0x2F, "[{"},
    {0xDC, "VK_OEM_5", 0x2B, kStd, 0x31, "\\|"},
    {0xDD, "VK_OEM_6", 0x1B, kStd, 0x30, "]}"},
    {0xDE, "VK_OEM_7", 0x28, kStd, 0x34, "'\""},
    {0xDF, "VK_OEM_8", 0, kStd, kNone, "None"},
    {0xE1, "VK_OEM_AX", 0, kStd, kNone, "AX"},
    {0xE2, "VK_OEM_102", 0x56, kStd, 0x64, "Europe 2 (Note 2)"},
};

// Standard-table VK codes that Windows leaves unassigned or reserved.
constexpr int kUnnamedStandardKeys[] = {
    5,   6,   7,   10,  11,  14,  15,  21,  22,  23,  24,  25,  26,  28,  29,  30,  31,
    58,  59,  60,  61,  62,  63,  64,  94,  95,  136, 137, 138, 139, 140, 141, 142, 143,
    146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 224,
};

// Extended-table rows: Enter, Insert, Delete and the arrow cluster, which
// send their own usages when flagged extended.
constexpr KeyRow kExtendedRows[] = {
    {0x0D, "VK_RETURN", 0, kExt, 0x58, "ENTER"},
    {0x21, "VK_PRIOR", 0, kExt, 0x4B, "PAGE UP"},
    {0x22, "VK_NEXT", 0, kExt, 0x4E, "PAGE DOWN"},
    {0x23, "VK_END", 0, kExt, 0x4D, "END"},
    {0x24, "VK_HOME", 0, kExt, 0x4A, "HOME"},
    {0x25, "VK_LEFT", 0, kExt, 0x50, "LEFT ARROW"},
    {0x26, "VK_UP", 0, kExt, 0x52, "UP ARROW"},
    {0x27, "VK_RIGHT", 0, kExt, 0x4F, "RIGHT ARROW"},
    {0x28, "VK_DOWN", 0, kExt, 0x51, "DOWN ARROW"},
    {0x2D, "VK_INSERT", 0, kExt, 0x49, "INS"},
    {0x2E, "VK_DELETE", 0, kExt, 0x4C, "DEL"},
    // Windows records keys it has no code for as 0xFF with the extended flag;
    // they play as Delete. Keyboard Power here would let any such key, tied
    // to a mouse button, switch the computer off. The shown name says both.
    {0xFF, "VK_POWER", 0x5E, kExt, 0x4C, "UNMAPPED KEY (DEL)"},
};

// Upper-case hex, zero-padded to width: HexDigits(10, 3) gives "00A" and HexDigits(5, 2) gives
// "05". A width of at least 3 keeps the value within the buffer.
std::string HexDigits(int value, int width) {
    char text[8];
    std::snprintf(text, sizeof text, "%0*X", width, static_cast<unsigned>(value));
    return text;
}

// Every index gets the same placeholder row with the given flag, so an index that no later Put
// reaches still has a name, its own VK code and no usage: index 10 reads "VK_UNDEFINED_00A".
KeyTable DefaultTable(int extended) {
    KeyTable table;
    for (int i = 0; i < kKeyTableSize; ++i) {
        TKeyboardInfoTable& row = table[static_cast<std::size_t>(i)];
        row.VKName = "VK_UNDEFINED_" + HexDigits(i, 3);
        row.VKCode = i;
        row.ScanCode = 0;
        row.Extended = extended;
        row.HIDCode = kNone;
        row.KeyDescription = "UNDEFINED_" + HexDigits(i, 3);
    }
    return table;
}

// Overwrites every field of row vk, so a later Put for the same index wins; vk must lie within the
// table's size, since the index is not checked.
void Put(KeyTable& table, int vk, std::string name, int scanCode, int extended, int hidCode,
         std::string description) {
    TKeyboardInfoTable& row = table[static_cast<std::size_t>(vk)];
    row.VKName = std::move(name);
    row.VKCode = vk;
    row.ScanCode = scanCode;
    row.Extended = extended;
    row.HIDCode = hidCode;
    row.KeyDescription = std::move(description);
}

// Copies the views into owned strings for the row.
void PutRows(KeyTable& table, std::span<const KeyRow> rows) {
    for (const KeyRow& r : rows) {
        Put(table, r.vk, std::string(r.name), r.scanCode, r.extended, r.hidCode,
            std::string(r.description));
    }
}

} // namespace

KeyTable BuildStandardKeyTable() {
    // The rules run first and the irregular rows last, so a row in kStandardRows overrides any
    // rule-made row with the same index.
    KeyTable table = DefaultTable(kStd);
    // Letters: VK 0x41 to 0x5A map to usages 0x04 to 0x1D, so 'C' (i = 2) gets 0x06.
    for (int i = 0; i < 26; ++i) {
        const std::string letter(1, static_cast<char>('A' + i));
        Put(table, 0x41 + i, "VK_" + letter, 0, kStd, 0x04 + i, letter);
    }
    // Zero is handled apart because its usage comes after nine's rather than before one's.
    Put(table, 0x30, "VK_0", 0, kStd, 0x27, "0");
    for (int i = 1; i <= 9; ++i) {
        const std::string digit = std::to_string(i);
        // Digits 1 to 9 take usages 0x1E to 0x26: '5' gives 0x1E + 4 = 0x22.
        Put(table, 0x30 + i, "VK_" + digit, 0, kStd, 0x1E + i - 1, digit);
    }
    for (int i = 1; i <= 24; ++i) {
        const std::string name = "F" + std::to_string(i);
        // F1 to F12 run from 0x3A; F13 to F24 start again at 0x68, so F13 gives 0x68 and F24 gives
        // 0x73.
        const int hid = i <= 12 ? 0x3A + i - 1 : 0x68 + i - 13;
        Put(table, 0x70 + i - 1, "VK_" + name, 0, kStd, hid, name);
    }
    for (int i = 0; i <= 9; ++i) {
        const std::string digit = std::to_string(i);
        // Keypad 0 gets 0x62 and keypad 1 to 9 get 0x59 to 0x61: keypad 7 gives 0x59 + 6 = 0x5F.
        const int hid = i == 0 ? 0x62 : 0x59 + i - 1;
        Put(table, 0x60 + i, "VK_NUMPAD" + digit, 0, kStd, hid, "NUMPAD " + digit);
    }
    // These codes keep no usage and get a 2-digit name: VK 5 becomes "VK_UNDEFINED_05" with the
    // description "Undefined".
    for (int vk : kUnnamedStandardKeys) {
        Put(table, vk, "VK_UNDEFINED_" + HexDigits(vk, 2), 0, kStd, kNone, "Undefined");
    }
    PutRows(table, kStandardRows);
    return table;
}

KeyTable BuildExtendedKeyTable() {
    // Rows not listed keep the extended flag and have no usage.
    KeyTable table = DefaultTable(kExt);
    PutRows(table, kExtendedRows);
    return table;
}

} // namespace qv
