// What the keyboard recorder keeps: the recorded macro events and the state of
// a combination being captured.
#pragma once

#include <cstdint>
#include <vector>

namespace qv {

// One recorded macro event: a key going down or up, or the gap between two.
struct TMACROKEYHOOK {
    std::uint16_t nKeyType = 0;          // kMacroHookGap or kMacroHookKey
    std::uint16_t nKeyState = 0;         // key: 1 press, 0 release; gap: 0
    std::uint16_t nKeyValue = 0;         // key: virtual-key code; gap: 1 to 65535 ms
    std::uint16_t nKeyValueExtended = 0; // key: extended flag 1 or 0; gap: 0
    friend bool operator==(const TMACROKEYHOOK&, const TMACROKEYHOOK&) = default;
};

inline constexpr std::uint16_t kMacroHookGap = 0;
inline constexpr std::uint16_t kMacroHookKey = 1;

// The recorded events in order; an entry's text is its index ("0", "1", ...).
using TMacroKeyList = std::vector<TMACROKEYHOOK>;

// The combination being captured.
struct TCOMBOKEY {
    std::uint16_t nKeyValue1 = 0; // first key, 0 = none
    std::uint16_t nKeyValue1Extended = 0;
    std::uint16_t nKeyValue2 = 0; // second key, 0 = none
    std::uint16_t nKeyValue2Extended = 0;
    std::uint16_t nModifier = 0;  // held at the last press: 1 Alt, 2 Ctrl, 4 Shift, 8 Win
    std::uint32_t nScanKey1 = 0;  // carried only
    std::uint32_t nScanKey2 = 0;  // carried only
};

} // namespace qv
