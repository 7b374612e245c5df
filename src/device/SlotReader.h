// Reading the mouse's configuration back: the global bytes and both
// on-board slots, raw and decoded, so that a user can see what the mouse
// really holds.
//
// A macro block carries no length of its own: the button entries that play
// it name it. A block is decoded over the longest length that its entries
// name (at most the block), and a block that no entry names is not decoded.
#pragma once

#include "device/DeviceMemoryMap.h"
#include "device/uiHIDData.h"
#include "profiles/pubunit_larkspur.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qv {

struct TSlotBytes {
    TPerformanceBlock Performance{};
    TButtonBlock Buttons{};
    std::array<TMacroBlock, device_memory::kMacroBlockCount> Macros{};
    TLightBlock Light{};
};

struct TDeviceBytes {
    std::array<std::uint8_t, device_memory::kTimestampBytes> Timestamp{};
    std::uint8_t ActiveProfile = 0;
    std::uint8_t ReportRate = 0;
    std::array<TSlotBytes, device_memory::kSlotCount> Slots{};
};

// Reads everything TDeviceBytes holds. Returns the first non-zero transport
// code, after which `bytes` is only partly filled.
std::uint32_t ReadDeviceBytes(TuiHIDData& hid, TDeviceBytes& bytes);

struct TDecodedLevel {
    std::uint8_t Enabled = 0;
    int CPIX = 0; // counts per inch
    int CPIY = 0;
};

// One button entry as sent: the function code and its three parameter bytes.
struct TDecodedEntry {
    std::uint8_t FunctionCode = 0;
    std::array<std::uint8_t, 3> Params{};
};

// One macro code: the kind without the state bit, the state bit, and the
// 16-bit value (for a delay, in the mouse's 10 ms units).
struct TDecodedAction {
    std::uint8_t Kind = 0;
    std::uint8_t State = 0;
    std::uint16_t Value = 0;
};
inline constexpr int kDeviceDelayUnitMs = 10;

struct TDecodedMacro {
    int Block = 0;
    std::uint16_t Length = 0; // the longest length its entries name, cut to the block
    std::vector<TDecodedAction> Actions;
    std::optional<std::uint16_t> LoopCount; // a trailing loop code
};

struct TDecodedSlot {
    std::uint8_t LevelCount = 0;
    std::uint8_t CurrentCPIIndex = 0;
    std::array<TDecodedLevel, device_memory::kPerformanceLevels> Levels{};
    std::uint8_t ButtonCount = 0;
    std::vector<TDecodedEntry> Entries; // the count's entries, 16 at most
    std::vector<TDecodedMacro> Macros;  // the blocks some entry names, in block order
    TLEDCONFIG Light{};                 // colour inverted back
};

struct TDeviceState {
    double TimestampDays = 0; // days since 1899-12-30, time of day as the fraction
    std::uint8_t ActiveProfile = 0;
    std::uint8_t ReportRateCode = 0;
    std::optional<int> ReportRateHz; // nullopt for a code none of the four rates has
    std::array<TDecodedSlot, device_memory::kSlotCount> Slots{};
};

TDecodedSlot DecodeSlot(const TSlotBytes& bytes);
TDeviceState DecodeDeviceBytes(const TDeviceBytes& bytes);

} // namespace qv
