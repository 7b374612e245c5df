// Key code tables: what a key, recorded as a Windows virtual-key code (VK)
// with its extended flag, sends from the mouse (a HID usage) and how it is
// shown to the user; the two modifier sets; and the fixed shortcut tables
// behind the "Basic", "Advanced" and "Media" function menus.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "profiles/pubunit_larkspur.h"

namespace qv {

// One row of a key table.
struct TKeyboardInfoTable {
    std::string VKName;
    std::int32_t VKCode = 0;   // equal to the row's index
    std::int32_t ScanCode = 0; // carried only; no look-up reads it
    std::int32_t Extended = 0; // kStandardKeyFlag or kExtendedKeyFlag
    std::int32_t HIDCode = -1; // -1: the key sends nothing
    std::string KeyDescription;
};

inline constexpr int kKeyTableSize = 300;
inline constexpr std::int32_t kStandardKeyFlag = 224; // 0xE0
inline constexpr std::int32_t kExtendedKeyFlag = 225; // 0xE1
inline constexpr std::int32_t kNoHIDCode = -1;

// The two tables, indexed by VK code 0 to 299: keys without and with the
// extended flag. Built on first use, shared by all threads, never changed.
std::span<const TKeyboardInfoTable> StandardKeyTable();
std::span<const TKeyboardInfoTable> ExtendedKeyTable();

// The row that describes a key, or null for a VK code outside 0 to 299.
// `extended` is 224 or 0 for a standard key, 225 or 1 for an extended one;
// an extended key whose standard row is itself marked extended (browser,
// media, Windows keys...) is found in the standard table. Any other flag
// value reads the extended table directly.
const TKeyboardInfoTable* FindKeyRow(int vk, int extended);

// The HID usage the mouse sends for a key; 0 when there is none.
std::int32_t KeyToHIDCode(int vk, int extended);

// The key's display name; empty for a VK code outside 0 to 299.
std::string KeyDescriptionOf(int vk, int extended);

// The program's own modifier set: 1 Alt, 2 Ctrl, 4 Shift, 8 Win.
inline constexpr std::uint16_t kModifierAlt = 1;
inline constexpr std::uint16_t kModifierCtrl = 2;
inline constexpr std::uint16_t kModifierShift = 4;
inline constexpr std::uint16_t kModifierWin = 8;

// "Alt+", "Ctrl+", "Shift+", "WIN+" for the bits set, in that order.
std::string ModifierPrefix(std::uint16_t modifiers);

// The HID modifier byte (1 Ctrl, 2 Shift, 4 Alt, 8 GUI) of a program set.
std::uint8_t ModifiersToHID(std::uint16_t modifiers);

// The shortcut tables hold 50 entries each; only the first few are filled,
// the rest are zero. An index outside 0 to 49 leaves `out` unchanged and
// returns false.
inline constexpr int kShortcutTableSize = 50;

// "Basic" menu: Ctrl with X, C, V, A, F, N, P, S.
bool GetEditComboKey(int index, TCOMBOKEYINFO& out);
// "Advanced" menu: Alt with Tab and F4, Win with E, R, D and L.
bool GetSystemComboKey(int index, TCOMBOKEYINFO& out);
// "Media" menu: the Consumer usages of the media keys.
bool GetMediaHIDCode(int index, THID_CODE_INFO& out);

} // namespace qv
