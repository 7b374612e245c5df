// Linux input key codes (evdev; an X key code is the evdev code + 8) and the
// Windows virtual-key code, extended flag and set-1 scan code the recorder
// works with. The hook library and the in-window capture share this table.
#pragma once

#include <cstdint>
#include <span>

namespace qv {

struct TEvdevKey {
    std::uint16_t Evdev = 0;   // Linux KEY_* code
    std::uint16_t Vk = 0;      // Windows virtual-key code
    std::uint8_t Extended = 0; // 1: the key is sent with the E0 prefix
    std::uint16_t Scan = 0;    // set-1 scan code without the prefix
};

inline constexpr unsigned kXKeycodeOffset = 8;

// Every key of the table, by rising evdev code.
std::span<const TEvdevKey> EvdevKeyTable();

// The key of an evdev code; null when the key has no virtual-key code here.
const TEvdevKey* KeyOfEvdevCode(unsigned AEvdev);

// The same for an X key code (or a Qt native scan code, which is one).
inline const TEvdevKey* KeyOfXKeycode(unsigned AKeycode) {
    return AKeycode < kXKeycodeOffset ? nullptr : KeyOfEvdevCode(AKeycode - kXKeycodeOffset);
}

} // namespace qv
