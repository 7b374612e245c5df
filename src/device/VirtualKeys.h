// Windows virtual-key codes that code names on its own: the modifiers the
// recorder tells apart and the keys the tests and screenshots type. The key
// tables (KeyTables.h) hold every code with its name.
#pragma once

#include <cstdint>

namespace qv {

inline constexpr std::uint16_t kVirtualKeyA = 0x41;
inline constexpr std::uint16_t kVirtualKeyB = 0x42;
inline constexpr std::uint16_t kVirtualKeyQ = 0x51;
inline constexpr std::uint16_t kVirtualKeyS = 0x53;
inline constexpr std::uint16_t kVirtualKeyX = 0x58;
inline constexpr std::uint16_t kVirtualKeyF4 = 0x73;
inline constexpr std::uint16_t kVirtualKeyF10 = 0x79;
inline constexpr std::uint16_t kVirtualKeyLeftWin = 0x5B;
inline constexpr std::uint16_t kVirtualKeyRightWin = 0x5C;
inline constexpr std::uint16_t kVirtualKeyLeftShift = 0xA0;
inline constexpr std::uint16_t kVirtualKeyRightShift = 0xA1;
inline constexpr std::uint16_t kVirtualKeyLeftControl = 0xA2;
inline constexpr std::uint16_t kVirtualKeyRightControl = 0xA3;
inline constexpr std::uint16_t kVirtualKeyLeftAlt = 0xA4;
inline constexpr std::uint16_t kVirtualKeyRightAlt = 0xA5;

} // namespace qv
