// Key look-ups and the modifier helpers.
#include "device/KeyTables.h"

#include "device/KeyTableData.h"

namespace qv {
namespace {

// Built once on first use; function-local statics make that thread-safe.
const KeyTable& Standard() {
    static const KeyTable table = BuildStandardKeyTable();
    return table;
}

const KeyTable& Extended() {
    static const KeyTable table = BuildExtendedKeyTable();
    return table;
}

} // namespace

// A view over the process-lifetime static table, so the span never dangles.
std::span<const TKeyboardInfoTable> StandardKeyTable() {
    return Standard();
}

std::span<const TKeyboardInfoTable> ExtendedKeyTable() {
    return Extended();
}

const TKeyboardInfoTable* FindKeyRow(int vk, int extended) {
    // The bounds test comes before the index cast, so a negative VK cannot wrap to a large index.
    if (vk < 0 || vk >= kKeyTableSize) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(vk);
    // 0 is accepted alongside 224, as 1 is alongside 225, so callers may pass either a boolean
    // flag or the row flag value.
    if (extended == kStandardKeyFlag || extended == 0) {
        return &Standard()[index];
    }
    if (extended == kExtendedKeyFlag || extended == 1) {
        // Keys that Windows always flags extended (browser, media, Windows,
        // right-hand modifiers...) live in the standard table, marked 225.
        const TKeyboardInfoTable& row = Standard()[index];
        // For example, a media key looked up as extended gets its standard row, because that row
        // is marked 225. Ordinary extended keys fall through to the extended table.
        return row.Extended == kExtendedKeyFlag ? &row : &Extended()[index];
    }
    return &Extended()[index];
}

std::int32_t KeyToHIDCode(int vk, int extended) {
    const TKeyboardInfoTable* row = FindKeyRow(vk, extended);
    // A row exists but the key sends nothing (-1). This is reported as 0, the same as an
    // out-of-range VK.
    if (row == nullptr || row->HIDCode == kNoHIDCode) {
        return 0;
    }
    return row->HIDCode;
}

std::string KeyDescriptionOf(int vk, int extended) {
    const TKeyboardInfoTable* row = FindKeyRow(vk, extended);
    return row == nullptr ? std::string() : row->KeyDescription;
}

std::string ModifierPrefix(std::uint16_t modifiers) {
    std::string prefix;
    // The prefix always follows Alt, Ctrl, Shift, Win order, whatever order the bits were set in.
    if (modifiers & kModifierAlt) {
        prefix += "Alt+";
    }
    if (modifiers & kModifierCtrl) {
        prefix += "Ctrl+";
    }
    if (modifiers & kModifierShift) {
        prefix += "Shift+";
    }
    if (modifiers & kModifierWin) {
        prefix += "WIN+";
    }
    return prefix;
}

std::uint8_t ModifiersToHID(std::uint16_t modifiers) {
    // Alt 1 -> 4, Ctrl 2 -> 1, Shift 4 -> 2, Win 8 -> 8.
    const unsigned m = modifiers;
    // Each program bit is moved to its HID place. Ctrl+Shift, which is 6, gives 0 | 3 | 0 = 3;
    // Alt+Win, which is 9, gives 4 | 0 | 8 = 12.
    return static_cast<std::uint8_t>(((m << 2) & 7u) | ((m >> 1) & 3u) | (m & 8u));
}

} // namespace qv
