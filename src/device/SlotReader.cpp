/*
 * Reads the mouse's global bytes and each slot's performance, button, macro and light blocks into
 * TDeviceBytes, then decodes them into TDeviceState without touching the device again.
 * ReadDeviceBytes sends every read through one Reader, so the first transport failure skips the
 * rest and is the code returned. DecodeDeviceBytes calls DecodeSlot for each slot. DecodeSlot
 * walks the button entries to learn which macro blocks are named and over what length, then hands
 * each named block to DecodeMacro.
 */
#include "device/SlotReader.h"

#include "device/ProfileEncoding.h"
#include "device/uiStdCmd.h"
#include "profiles/FunctionTable.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace qv {
namespace {

using namespace device_memory;

// High bit of a macro code's first byte. It is split off into State, and the remaining bits form
// Kind.
constexpr std::uint8_t kPressBit = 0x80;
// A code of this kind is read as the loop count only when it is the last whole code. Anywhere else
// it is decoded as an ordinary action.
constexpr std::uint8_t kLoopKind = 7;
// Performance bytes store CPI in steps of this size, so a stored 16 decodes to 800.
constexpr int kCPIUnit = 50;

// Reads in order, keeping the first failure.
class Reader {
public:
    explicit Reader(TuiHIDData& hid) : hid_(hid) {}

    // Once a read has failed, each later Read returns at once and leaves its target as it was, so
    // only Code() needs checking at the end.
    template <std::size_t N> void Read(std::array<std::uint8_t, N>& into, std::uint16_t address) {
        if (code_ == hid_error::kSuccess)
            code_ = ReadDeviceMemory(hid_, into, address);
    }
    void Read(std::uint8_t& into, std::uint16_t address) {
        if (code_ == hid_error::kSuccess)
            code_ = ReadDeviceByte(hid_, into, address);
    }
    std::uint32_t Code() const { return code_; }

private:
    TuiHIDData& hid_;
    std::uint32_t code_ = hid_error::kSuccess;
};

// DecodeDeviceBytes copies the timestamp bytes straight into a double, so the two sizes must
// agree.
static_assert(sizeof(double) == kTimestampBytes);

// Little-endian pair: low 0x34 and high 0x12 give 0x1234.
std::uint16_t Word(std::uint8_t low, std::uint8_t high) {
    return static_cast<std::uint16_t>(low | high << 8);
}

// Decodes length / kMacroCodeBytes whole codes from the start of the block and ignores any bytes
// past the last whole code. Each code's first byte gives kind and state, and its next two bytes
// give the little-endian value.
TDecodedMacro DecodeMacro(const TMacroBlock& block, int index, std::uint16_t length) {
    TDecodedMacro macro;
    macro.Block = index;
    macro.Length = length;
    const std::size_t codes = length / kMacroCodeBytes;
    for (std::size_t j = 0; j < codes; ++j) {
        const std::uint8_t* code = block.data() + j * kMacroCodeBytes;
        // Example: with four codes whose last has kind 7, the first three become actions and the
        // fourth sets LoopCount without adding an action.
        if (code[0] == kLoopKind && j + 1 == codes) {
            macro.LoopCount = Word(code[1], code[2]);
            break;
        }
        TDecodedAction action;
        action.Kind = code[0] & static_cast<std::uint8_t>(~kPressBit);
        action.State = (code[0] & kPressBit) != 0 ? 1 : 0;
        action.Value = Word(code[1], code[2]);
        macro.Actions.push_back(action);
    }
    return macro;
}

} // namespace

// The fixed order is timestamp, active profile and report rate, then for each slot: performance,
// buttons, every macro block, light.
std::uint32_t ReadDeviceBytes(TuiHIDData& hid, TDeviceBytes& bytes) {
    Reader reader(hid);
    reader.Read(bytes.Timestamp, kTimestampAddress);
    reader.Read(bytes.ActiveProfile, kActiveProfileAddress);
    reader.Read(bytes.ReportRate, kReportRateAddress);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        TSlotBytes& into = bytes.Slots[static_cast<std::size_t>(slot)];
        reader.Read(into.Performance, *InSlot(slot, kPerformanceBlockAddress));
        reader.Read(into.Buttons, *InSlot(slot, kButtonBlockAddress));
        for (int k = 0; k < kMacroBlockCount; ++k)
            reader.Read(into.Macros[static_cast<std::size_t>(k)], *MacroBlockAddress(slot, k));
        reader.Read(into.Light, *InSlot(slot, kLightBlockAddress));
    }
    return reader.Code();
}

TDecodedSlot DecodeSlot(const TSlotBytes& bytes) {
    TDecodedSlot slot;
    const TPerformanceBlock& performance = bytes.Performance;
    slot.LevelCount = performance[0];
    slot.CurrentCPIIndex = performance[1];
    for (int k = 0; k < kPerformanceLevels; ++k) {
        // Byte 0 is the level count and byte 1 the current CPI index. Level k starts at 2 + k *
        // kPerformanceLevelBytes and holds an enabled byte, then X and Y in kCPIUnit steps.
        const std::size_t at = 2 + static_cast<std::size_t>(k) * kPerformanceLevelBytes;
        slot.Levels[static_cast<std::size_t>(k)] = {performance[at], performance[at + 1] * kCPIUnit,
                                                    performance[at + 2] * kCPIUnit};
    }

    // Byte 0 is the entry count. Entries begin at byte 1, kButtonEntryBytes apart, and the first
    // four bytes of each are the function code and its three parameters.
    slot.ButtonCount = bytes.Buttons[0];
    // The count is clamped to what the block can hold, while ButtonCount keeps the raw byte.
    const int entries = std::min<int>(slot.ButtonCount, kButtonBlockEntries);
    std::array<std::uint16_t, kMacroBlockCount> lengths{};
    std::array<bool, kMacroBlockCount> named{};
    for (int i = 0; i < entries; ++i) {
        const std::uint8_t* at = bytes.Buttons.data() + 1 + i * kButtonEntryBytes;
        TDecodedEntry entry{at[0], {at[1], at[2], at[3]}};
        // A macro entry names its block in Params[0] and a little-endian length in Params[1..2].
        // An index past the last block is still kept as an entry but names no block.
        if (entry.FunctionCode == kFunctionCodeMacro && entry.Params[0] < kMacroBlockCount) {
            const std::size_t block = entry.Params[0];
            named[block] = true;
            // Several entries may name one block, and the longest length wins: lengths 12 and 30
            // on block 0 decode block 0 over 30 bytes.
            lengths[block] = std::max(lengths[block], Word(entry.Params[1], entry.Params[2]));
        }
        slot.Entries.push_back(entry);
    }
    for (int k = 0; k < kMacroBlockCount; ++k) {
        const auto index = static_cast<std::size_t>(k);
        if (named[index]) {
            // A named length larger than the block is cut to kMacroBlockBytes, so DecodeMacro
            // stays inside the block.
            const auto length =
                static_cast<std::uint16_t>(std::min<std::size_t>(lengths[index], kMacroBlockBytes));
            slot.Macros.push_back(DecodeMacro(bytes.Macros[index], k, length));
        }
    }

    const TLightBlock& light = bytes.Light;
    // The first three light bytes are stored as 255 minus the value and are inverted back, so a
    // stored 0 becomes 255. Bytes 3 to 5 pass through unchanged.
    slot.Light = {static_cast<std::uint8_t>(255 - light[0]),
                  static_cast<std::uint8_t>(255 - light[1]),
                  static_cast<std::uint8_t>(255 - light[2]),
                  light[3],
                  light[4],
                  light[5]};
    return slot;
}

TDeviceState DecodeDeviceBytes(const TDeviceBytes& bytes) {
    TDeviceState state;
    // memcpy reinterprets the stored bytes as a double in the machine's own byte order.
    std::memcpy(&state.TimestampDays, bytes.Timestamp.data(), sizeof state.TimestampDays);
    state.ActiveProfile = bytes.ActiveProfile;
    state.ReportRateCode = bytes.ReportRate;
    // ReportRateCode keeps the raw byte, so an unknown code is still visible when ReportRateHz is
    // empty.
    state.ReportRateHz = ReportRateOfCode(bytes.ReportRate);
    for (std::size_t slot = 0; slot < state.Slots.size(); ++slot)
        state.Slots[slot] = DecodeSlot(bytes.Slots[slot]);
    return state;
}

} // namespace qv
