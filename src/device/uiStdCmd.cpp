/*
 * Builds the mouse's command frames and exchanges them as HID feature reports. A header announces
 * how many payload bytes follow, and ChooseFeatureReport picks the smallest report in
 * kFeatureReports that holds them. SendCommandFrame packs a frame into a THIDDataParam, and
 * RequestCommandFrame sends a header and unpacks the answer back into the frame. Memory reads and
 * writes build their headers with MemoryHeader and go through those two; the byte, block, light
 * and timestamp helpers are fixed-size wrappers, and header-only commands go through SendHeader.
 * The CPI readers chain two reads: the active slot byte, then that slot's block.
 */
#include "device/uiStdCmd.h"

#include <algorithm>
#include <memory>

namespace qv {
namespace {

// Only h0..h6 travel, since h7 is dropped; with the report ID that makes the 8 bytes added to
// every payload length before a report is chosen.
constexpr std::size_t kFrameHeaderBytes = 8; // report ID and h0..h6
// 2056 bytes, the largest answer report RequestCommandFrame accepts; anything larger would copy
// past the end of TCommandFrame::Data.
constexpr std::size_t kFrameBufferBytes = sizeof(TCommandHeader) + kCommandDataBytes;

// Kept in ascending size so that the first fit ChooseFeatureReport finds is the smallest; each
// size counts the report ID.
constexpr std::array<TFeatureReportChoice, 5> kFeatureReports{
    {{2, 16}, {3, 64}, {4, 1024}, {5, 2048}, {6, 4096}}};

std::unique_ptr<THIDDataParam> FramedReport(TFeatureReportChoice choice) {
    auto param = std::make_unique<THIDDataParam>();
    param->UsageAndPage = kMouseUsageAndPage;
    param->Data.ReportID = choice.ReportID;
    param->Data.DATASIZE = choice.Size;
    param->DeviceHandle = 0;
    return param;
}

// Address and length go little-endian into h1..h4: address 0x0948 with length 32 gives h1=0x48,
// h2=0x09, h3=0x20, h4=0x00. The length is cut to 16 bits, but callers cap it at 2048.
TCommandHeader MemoryHeader(std::uint8_t code, std::uint16_t address, std::size_t length) {
    return {code,
            static_cast<std::uint8_t>(address & 0xFF),
            static_cast<std::uint8_t>(address >> 8),
            static_cast<std::uint8_t>(length & 0xFF),
            static_cast<std::uint8_t>(length >> 8),
            0xFA,
            0xFA,
            0xFA};
}

// The data area stays zeroed, and the codes sent this way announce no payload, so the frame goes
// out in the 16-byte report.
std::uint32_t SendHeader(TuiHIDData& hid, const TCommandHeader& header) {
    TCommandFrame frame;
    frame.Header = header;
    return SendCommandFrame(hid, frame);
}

// destination is written only when the block read succeeds; any nonzero code is passed through
// unchanged.
std::uint32_t SlotCPIIndex(TuiHIDData& hid, bool slot0, std::uint8_t& destination) {
    std::array<std::uint8_t, 32> block{};
    const std::uint32_t code =
        ReadDeviceBlock32(hid, block, slot0 ? kSlot0BlockAddress : kSlot1BlockAddress);
    if (code == hid_error::kSuccess)
        destination = block[1];
    return code;
}

} // namespace

std::size_t CommandPayloadLength(const TCommandHeader& header) {
    // The top bit of h0 is masked off, so 0x83 counts as a memory read. Code 0 gives its length in
    // h2 alone, at most 255. Memory commands give it in h3 (low) and h4 (high): h3=0x2C, h4=0x01
    // means 300.
    switch (header[0] & 0x7F) {
    case 0:
        return header[2];
    case command_code::kWriteMemory:
    case command_code::kReadMemory:
        return static_cast<std::size_t>(header[3]) | static_cast<std::size_t>(header[4]) << 8;
    default:
        return 0;
    }
}

std::optional<TFeatureReportChoice> ChooseFeatureReport(std::size_t frameBytes) {
    // A 32-byte read needs 40 bytes and gets report 3 (64). A read of 2040 needs exactly 2048 and
    // gets report 5. A frame over 4096 bytes gets none.
    for (const TFeatureReportChoice& choice : kFeatureReports) {
        if (frameBytes <= choice.Size)
            return choice;
    }
    return std::nullopt;
}

std::uint32_t SendCommandFrame(TuiHIDData& hid, const TCommandFrame& frame) {
    const std::size_t length = CommandPayloadLength(frame.Header);
    // Keeps the payload copy inside frame.Data. A full 2048-byte write needs 2056 bytes and goes
    // out in the 4096-byte report.
    if (length > kCommandDataBytes)
        return hid_error::kInvalidParameter;
    const std::optional<TFeatureReportChoice> choice =
        ChooseFeatureReport(length + kFrameHeaderBytes);
    if (!choice)
        return hid_error::kInvalidParameter;
    auto param = FramedReport(*choice);
    // The ID is held in ReportID, so DATAReally starts at report byte 1; payload byte i therefore
    // lands at report byte 8 + i.
    std::copy_n(frame.Header.begin(), 7, param->Data.DATAReally.begin());
    std::copy_n(frame.Data.begin(), length, param->Data.DATAReally.begin() + 7);
    return hid.HidFindAndSetFeatureReport(*param);
}

std::uint32_t RequestCommandFrame(TuiHIDData& hid, TCommandFrame& frame) {
    const TCommandHeader header = frame.Header;
    const std::size_t length = CommandPayloadLength(header);
    const std::optional<TFeatureReportChoice> answer =
        ChooseFeatureReport(length + kFrameHeaderBytes);
    // The whole answer report lands in the frame buffer, so it must fit.
    if (!answer || answer->Size > kFrameBufferBytes)
        return hid_error::kInvalidParameter;

    // The request is always the 16-byte report carrying only the header, however large the answer
    // it asks for.
    auto request = FramedReport(kFeatureReports[0]);
    std::copy_n(header.begin(), 7, request->Data.DATAReally.begin());
    if (const std::uint32_t code = hid.HidFindAndSetFeatureReport(*request); code != 0)
        return code;

    // The answer size was fixed from the announced length before sending. A 32-byte read fetches
    // report 3 and copies all 56 bytes after its header into frame.Data, more than was asked.
    auto reply = FramedReport(*answer);
    if (const std::uint32_t code = hid.HidFindAndGetFeatureReport(*reply); code != 0)
        return code;
    // The answer's header overwrites the request, so a second call sends back what the mouse
    // answered; h7 is zeroed because no report carries it.
    std::copy_n(reply->Data.DATAReally.begin(), 7, frame.Header.begin());
    frame.Header[7] = 0;
    std::copy_n(reply->Data.DATAReally.begin() + 7, answer->Size - kFrameHeaderBytes,
                frame.Data.begin());
    return hid_error::kSuccess;
}

std::uint32_t WriteDeviceMemory(TuiHIDData& hid, std::span<const std::uint8_t> source,
                                std::uint16_t address) {
    if (source.empty())
        return hid_error::kSuccess;
    // 2048 is the whole data area; the refusal comes before anything is sent.
    if (source.size() > kMaxMemoryWriteLength)
        return hid_error::kInvalidParameter;
    TCommandFrame frame;
    frame.Header = MemoryHeader(command_code::kWriteMemory, address, source.size());
    std::copy(source.begin(), source.end(), frame.Data.begin());
    return SendCommandFrame(hid, frame);
}

std::uint32_t ReadDeviceMemory(TuiHIDData& hid, std::span<std::uint8_t> destination,
                               std::uint16_t address) {
    // 2040 is the longest read whose answer (2040 + 8 = 2048, report 5) fits the frame buffer; the
    // next report, 4096 bytes, would not.
    if (destination.size() > kMaxMemoryReadLength)
        return hid_error::kInvalidParameter;
    TCommandFrame frame;
    frame.Header = MemoryHeader(command_code::kReadMemory, address, destination.size());
    if (const std::uint32_t code = RequestCommandFrame(hid, frame); code != 0)
        return code;
    // The second request is the header exactly as the first answer gave it.
    if (const std::uint32_t code = RequestCommandFrame(hid, frame); code != 0)
        return code;
    // Copying waits until both exchanges succeed, so destination is untouched on any failure;
    // answer bytes past destination.size() are dropped.
    std::copy_n(frame.Data.begin(), destination.size(), destination.begin());
    return hid_error::kSuccess;
}

std::uint32_t SetLightPreview(TuiHIDData& hid, std::span<const std::uint8_t, 6> light) {
    // light[5] is not sent, and h6 is zero.
    return SendHeader(
        hid, {command_code::kLightPreview, light[0], light[1], light[2], light[3], light[4], 0, 0});
}

std::uint32_t NotifyProfileChange(TuiHIDData& hid, std::uint8_t a, std::uint8_t b) {
    return SendHeader(hid, {command_code::kProfileNotice, a, b, 0, 0, 0, 0, 0});
}

std::uint32_t SetSensorLift(TuiHIDData& hid, std::uint8_t value) {
    return SendHeader(hid, {command_code::kSensorLift, value, 0, 0, 0, 0, 0, 0});
}

std::uint32_t SetApplyState(TuiHIDData& hid, std::uint8_t value) {
    return SendHeader(hid, {command_code::kApplyState, value, 0, 0, 0, 0, 0, 0});
}

std::uint32_t WriteDeviceByte(TuiHIDData& hid, std::uint8_t value, std::uint16_t address) {
    // The byte travels as a one-element span over the parameter itself, so no separate buffer is
    // needed.
    return WriteDeviceMemory(hid, std::span(&value, 1), address);
}

std::uint32_t ReadDeviceByte(TuiHIDData& hid, std::uint8_t& destination, std::uint16_t address) {
    return ReadDeviceMemory(hid, std::span(&destination, 1), address);
}

std::uint32_t WriteDeviceBlock32(TuiHIDData& hid, std::span<const std::uint8_t, 32> block,
                                 std::uint16_t address) {
    return WriteDeviceMemory(hid, block, address);
}

std::uint32_t ReadDeviceBlock32(TuiHIDData& hid, std::span<std::uint8_t, 32> destination,
                                std::uint16_t address) {
    return ReadDeviceMemory(hid, destination, address);
}

std::uint32_t WriteButtonBlock(TuiHIDData& hid, std::span<const std::uint8_t, 65> block,
                               std::uint16_t address) {
    return WriteDeviceMemory(hid, block, address);
}

std::uint32_t WriteLightBlock(TuiHIDData& hid, std::span<const std::uint8_t, 6> block,
                              std::uint16_t address) {
    return WriteDeviceMemory(hid, block, address);
}

std::uint32_t WriteTimestamp(TuiHIDData& hid, std::span<const std::uint8_t, 8> stamp,
                             std::uint16_t address) {
    return WriteDeviceMemory(hid, stamp, address);
}

std::uint32_t ReadCurrentCPIIndex(TuiHIDData& hid, std::uint8_t& destination) {
    std::uint8_t slot = 0;
    if (const std::uint32_t code = ReadDeviceByte(hid, slot, kActiveSlotAddress); code != 0)
        return code;
    // A slot byte of 0 selects the slot 0 block; any other value, not only 1, selects the slot 1
    // block.
    return SlotCPIIndex(hid, slot == 0, destination);
}

std::uint32_t ReadSlotCPIIndex(TuiHIDData& hid, int slot, std::uint8_t& destination) {
    return SlotCPIIndex(hid, slot == 0, destination);
}

} // namespace qv
