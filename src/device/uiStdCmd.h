// Command frames to the mouse. Every exchange is a feature report on the
// mouse's vendor collection: the report ID, the command header h0..h6, then
// the payload, in the smallest of the mouse's feature reports that holds it.
// Answers come back as a whole feature report: header bytes 1..7, data from
// byte 8 on. Memory reads ask twice and take the second answer.
#pragma once

#include "device/uiHIDData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace qv {

// h0 is the command code; h7 never goes on the wire.
using TCommandHeader = std::array<std::uint8_t, 8>;

inline constexpr std::size_t kCommandDataBytes = 2048;
// A write moves at most the whole data area; a read's answer report must fit
// header and data area together.
inline constexpr std::size_t kMaxMemoryWriteLength = 2048;
inline constexpr std::size_t kMaxMemoryReadLength = 2040;

// The host's frame buffer: header, then data area.
struct TCommandFrame {
    TCommandHeader Header{};
    std::array<std::uint8_t, kCommandDataBytes> Data{};
};

namespace command_code {
inline constexpr std::uint8_t kProfileNotice = 1;
inline constexpr std::uint8_t kWriteMemory = 2;
inline constexpr std::uint8_t kReadMemory = 3;
inline constexpr std::uint8_t kLightPreview = 4;
inline constexpr std::uint8_t kSensorLift = 5;
inline constexpr std::uint8_t kApplyState = 6;
} // namespace command_code

// Where the mouse keeps the active slot and each slot's 32-byte block whose
// byte 1 is the CPI index.
inline constexpr std::uint16_t kActiveSlotAddress = 64;
inline constexpr std::uint16_t kSlot0BlockAddress = 72;
inline constexpr std::uint16_t kSlot1BlockAddress = 0x948;

// The payload length a header announces.
std::size_t CommandPayloadLength(const TCommandHeader& header);

struct TFeatureReportChoice {
    std::uint8_t ReportID = 0;
    std::uint16_t Size = 0; // report ID included
};
// The smallest feature report that holds a frame of `frameBytes` (ID and
// header included); nullopt when none does.
std::optional<TFeatureReportChoice> ChooseFeatureReport(std::size_t frameBytes);

// Sends one frame. A header announcing more than the data area is refused
// with hid_error::kInvalidParameter and nothing is sent.
std::uint32_t SendCommandFrame(TuiHIDData& hid, const TCommandFrame& frame);
// Sends the header alone, then fetches the answer in the report size that the
// header's length asks for, and unframes it into `frame`. Refused, with
// nothing sent, when that answer would not fit the frame buffer.
std::uint32_t RequestCommandFrame(TuiHIDData& hid, TCommandFrame& frame);

// Writes of length 0 send nothing; above kMaxMemoryWriteLength they are
// refused. Writes are not read back.
std::uint32_t WriteDeviceMemory(TuiHIDData& hid, std::span<const std::uint8_t> source,
                                std::uint16_t address);
// Reads destination.size() bytes (at most kMaxMemoryReadLength). The
// destination is left unchanged on failure.
std::uint32_t ReadDeviceMemory(TuiHIDData& hid, std::span<std::uint8_t> destination,
                               std::uint16_t address);

// Sends the first five bytes of the 6-byte light record.
std::uint32_t SetLightPreview(TuiHIDData& hid, std::span<const std::uint8_t, 6> light);
std::uint32_t NotifyProfileChange(TuiHIDData& hid, std::uint8_t a, std::uint8_t b);
std::uint32_t SetSensorLift(TuiHIDData& hid, std::uint8_t value);
std::uint32_t SetApplyState(TuiHIDData& hid, std::uint8_t value);

std::uint32_t WriteDeviceByte(TuiHIDData& hid, std::uint8_t value, std::uint16_t address);
std::uint32_t ReadDeviceByte(TuiHIDData& hid, std::uint8_t& destination, std::uint16_t address);
std::uint32_t WriteDeviceBlock32(TuiHIDData& hid, std::span<const std::uint8_t, 32> block,
                                 std::uint16_t address);
std::uint32_t ReadDeviceBlock32(TuiHIDData& hid, std::span<std::uint8_t, 32> destination,
                                std::uint16_t address);
std::uint32_t WriteButtonBlock(TuiHIDData& hid, std::span<const std::uint8_t, 65> block,
                               std::uint16_t address);
std::uint32_t WriteLightBlock(TuiHIDData& hid, std::span<const std::uint8_t, 6> block,
                              std::uint16_t address);
// The 8 bytes are the local date and time as the program passes them.
std::uint32_t WriteTimestamp(TuiHIDData& hid, std::span<const std::uint8_t, 8> stamp,
                             std::uint16_t address);

// The CPI index of the active slot: the slot byte at 64 decides which slot
// block is read, and byte 1 of that block is the index.
std::uint32_t ReadCurrentCPIIndex(TuiHIDData& hid, std::uint8_t& destination);
// The CPI index kept in one slot's block (slot 0, or any other value for 1).
std::uint32_t ReadSlotCPIIndex(TuiHIDData& hid, int slot, std::uint8_t& destination);

} // namespace qv
