// The shortcut tables behind the "Basic", "Advanced" and "Media" function
// menus. The keys are fixed here as VK codes; their HID forms are taken from
// the key tables so that both views always agree.
#include <array>

#include "device/KeyTables.h"

namespace qv {
namespace {

using ComboTable = std::array<TCOMBOKEYINFO, kShortcutTableSize>;
using HidTable = std::array<THID_CODE_INFO, kShortcutTableSize>;

struct Shortcut {
    std::uint16_t vk;
    std::uint16_t extended; // 0 or 1
    std::uint16_t modifiers;
};

// Cut, Copy, Paste, Select All, Find, New, Print, Save.
constexpr Shortcut kEditShortcuts[] = {
    {0x58, 0, kModifierCtrl}, {0x43, 0, kModifierCtrl}, {0x56, 0, kModifierCtrl},
    {0x41, 0, kModifierCtrl}, {0x46, 0, kModifierCtrl}, {0x4E, 0, kModifierCtrl},
    {0x50, 0, kModifierCtrl}, {0x53, 0, kModifierCtrl},
};

// Switch Window, Close Window, Open Explorer, Run, Show Desktop, Lock PC.
constexpr Shortcut kSystemShortcuts[] = {
    {0x09, 0, kModifierAlt}, {0x73, 0, kModifierAlt}, {0x45, 0, kModifierWin},
    {0x52, 0, kModifierWin}, {0x44, 0, kModifierWin}, {0x4C, 0, kModifierWin},
};

// Play/Pause, Stop, Previous, Next, Volume Up, Volume Down, Mute, and the
// media-select key that the "Mute(Microphone)" entry reads.
constexpr Shortcut kMediaShortcuts[] = {
    {0xB3, 1, 0}, {0xB2, 1, 0}, {0xB1, 1, 0}, {0xB0, 1, 0},
    {0xAF, 1, 0}, {0xAE, 1, 0}, {0xAD, 1, 0}, {0xB5, 1, 0},
};

ComboTable ComboForm(std::span<const Shortcut> shortcuts) {
    ComboTable table{};
    for (std::size_t i = 0; i < shortcuts.size(); ++i) {
        table[i] =
            TCOMBOKEYINFO{shortcuts[i].vk, shortcuts[i].extended, 0, 0, shortcuts[i].modifiers};
    }
    return table;
}

HidTable HidForm(std::span<const Shortcut> shortcuts) {
    HidTable table{};
    for (std::size_t i = 0; i < shortcuts.size(); ++i) {
        const auto usage = KeyToHIDCode(shortcuts[i].vk, shortcuts[i].extended);
        table[i] = THID_CODE_INFO{static_cast<std::uint16_t>(usage), 0,
                                  ModifiersToHID(shortcuts[i].modifiers)};
    }
    return table;
}

struct ShortcutTables {
    ComboTable edit = ComboForm(kEditShortcuts);
    ComboTable system = ComboForm(kSystemShortcuts);
    HidTable media = HidForm(kMediaShortcuts);
};

const ShortcutTables& Tables() {
    static const ShortcutTables tables;
    return tables;
}

template <typename Table, typename Entry> bool Read(const Table& table, int index, Entry& out) {
    if (index < 0 || index >= kShortcutTableSize) {
        return false;
    }
    out = table[static_cast<std::size_t>(index)];
    return true;
}

} // namespace

bool GetEditComboKey(int index, TCOMBOKEYINFO& out) {
    return Read(Tables().edit, index, out);
}

bool GetSystemComboKey(int index, TCOMBOKEYINFO& out) {
    return Read(Tables().system, index, out);
}

bool GetMediaHIDCode(int index, THID_CODE_INFO& out) {
    return Read(Tables().media, index, out);
}

} // namespace qv
