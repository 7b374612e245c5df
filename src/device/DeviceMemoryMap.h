// Where the mouse keeps its configuration: a few global bytes, then two
// on-board profile slots with the same layout, slot 1 lying 0x900 bytes above
// slot 0. Each slot holds a performance block (CPI levels), a button block,
// five macro blocks and a light block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace qv {

namespace device_memory {

// Global bytes.
inline constexpr std::uint16_t kTimestampAddress = 16;
inline constexpr std::size_t kTimestampBytes = 8;
inline constexpr std::uint16_t kActiveProfileAddress = 64;
inline constexpr std::uint16_t kReportRateAddress = 69;

// Slot 0's blocks; slot 1's lie kSlotStride above them.
inline constexpr std::uint16_t kSlotStride = 0x900;
inline constexpr std::uint16_t kPerformanceBlockAddress = 72;
inline constexpr std::uint16_t kButtonBlockAddress = 144;
inline constexpr std::uint16_t kMacroBlockAddress = 209;
inline constexpr std::uint16_t kLightBlockAddress = 2177;

inline constexpr std::size_t kPerformanceBlockBytes = 32;
inline constexpr std::size_t kButtonBlockBytes = 65;
inline constexpr std::size_t kMacroBlockBytes = 384;
inline constexpr int kMacroBlockCount = 5;
inline constexpr std::size_t kLightBlockBytes = 6;

// The button block: a count, then 16 entries of a function code and three
// parameter bytes.
inline constexpr int kButtonBlockEntries = 16;
inline constexpr std::size_t kButtonEntryBytes = 4;
// The performance block: two bytes, then 10 levels of enable flag, X and Y.
inline constexpr int kPerformanceLevels = 10;
inline constexpr std::size_t kPerformanceLevelBytes = 3;
// A macro block holds 3-byte codes.
inline constexpr std::size_t kMacroCodeBytes = 3;
inline constexpr int kMacroBlockCodes = static_cast<int>(kMacroBlockBytes / kMacroCodeBytes);

inline constexpr int kSlotCount = 2;

static_assert(1 + kButtonBlockEntries * kButtonEntryBytes == kButtonBlockBytes);
static_assert(2 + kPerformanceLevels * kPerformanceLevelBytes == kPerformanceBlockBytes);
static_assert(kPerformanceBlockAddress + kPerformanceBlockBytes <= kButtonBlockAddress);
static_assert(kButtonBlockAddress + kButtonBlockBytes == kMacroBlockAddress);
static_assert(kMacroBlockAddress + kMacroBlockCount * kMacroBlockBytes <= kLightBlockAddress);
static_assert(kLightBlockAddress + kLightBlockBytes <= kPerformanceBlockAddress + kSlotStride);

// The address of a slot-0 block in `slot` (0 or 1); nullopt for any other slot.
constexpr std::optional<std::uint16_t> InSlot(int slot, std::uint16_t slot0Address) {
    if (slot != 0 && slot != 1)
        return std::nullopt;
    return static_cast<std::uint16_t>(slot0Address + slot * kSlotStride);
}

// Macro block k (0 to 4) of a slot; nullopt outside those.
constexpr std::optional<std::uint16_t> MacroBlockAddress(int slot, int block) {
    if (block < 0 || block >= kMacroBlockCount)
        return std::nullopt;
    return InSlot(slot, static_cast<std::uint16_t>(kMacroBlockAddress + block * kMacroBlockBytes));
}

static_assert(*MacroBlockAddress(0, 4) == 1745);
static_assert(*MacroBlockAddress(1, 0) == 2513);
static_assert(*MacroBlockAddress(1, 4) == 4049);
static_assert(*InSlot(1, kLightBlockAddress) == 4481);
static_assert(*InSlot(1, kPerformanceBlockAddress) == 2376);

} // namespace device_memory

using TButtonBlock = std::array<std::uint8_t, device_memory::kButtonBlockBytes>;
using TPerformanceBlock = std::array<std::uint8_t, device_memory::kPerformanceBlockBytes>;
using TLightBlock = std::array<std::uint8_t, device_memory::kLightBlockBytes>;
using TMacroActionCode = std::array<std::uint8_t, device_memory::kMacroCodeBytes>;
using TMacroBlock = std::array<std::uint8_t, device_memory::kMacroBlockBytes>;

// A slot's five macro blocks; only the first Lengths[k] bytes of block k are
// written, and a block of length 0 is not written at all.
struct TMacroBlocks {
    std::array<TMacroBlock, device_memory::kMacroBlockCount> Blocks{};
    std::array<std::uint16_t, device_memory::kMacroBlockCount> Lengths{};
};

} // namespace qv
