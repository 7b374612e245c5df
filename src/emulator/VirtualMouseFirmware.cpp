/*
 * Implements the firmware's side of the vendor protocol. SetFeature first checks the frame against
 * the vendor report sizes, then dispatches on h0: four commands only record state, and the two
 * memory commands go to MemoryWrite and MemoryReadRequest. A write copies its payload into memory_
 * and reports whether any byte differed. A read request stores the requested bytes and header in
 * pending_, and the next GetFeature whose report is large enough copies them out and clears it.
 * memory_ starts as the factory image, and LoadMemory or Poke can replace or patch it.
 */
#include "emulator/VirtualMouseFirmware.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "emulator/VirtualMouseDescriptor.h"
#include "platform/hid/HidPlatform.h"

// MinGW's printf archetype is Microsoft's, which knows no %zu; the C99 one
// it builds with (__USE_MINGW_ANSI_STDIO) is gnu_printf.
#if defined(__MINGW32__)
#define QV_PRINTF_FORMAT gnu_printf
#else
#define QV_PRINTF_FORMAT printf
#endif

namespace qv {
namespace {

enum Command : std::uint8_t {
    kProfileNotice = 1,
    kMemoryWrite = 2,
    kMemoryRead = 3,
    kLightPreview = 4,
    kSensorLift = 5,
    kApplyState = 6,
};

constexpr std::size_t kHeaderBytes = 8; // report ID and h0..h6
constexpr std::uint8_t kMarker = 0xFA;

// Report offsets of the header bytes.
constexpr std::size_t kH0 = 1, kH1 = 2, kH2 = 3, kH3 = 4, kH4 = 5, kH5 = 6, kH6 = 7;

// vsnprintf truncates messages longer than 159 characters. The format attribute lets the compiler
// check the variadic arguments (from parameter 3) against the format (parameter 2).
[[gnu::format(QV_PRINTF_FORMAT, 2, 3)]] FirmwareOutcome Refuse(std::uint32_t code, const char* format, ...) {
    char text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return FirmwareOutcome{code, text, false};
}

// The report must be one of the vendor collection's, in its exact size.
std::optional<FirmwareOutcome> CheckReportFrame(std::span<const std::uint8_t> report) {
    if (report.empty()) {
        return Refuse(hid_error::kInvalidParameter, "empty report");
    }
    // Only IDs 2 to 6 have a size, so the mouse's input report ID 1 is refused here too. A 64-byte
    // report with ID 2 is refused because ID 2 is 16 bytes.
    const auto size = VendorFeatureReportSize(report[0]);
    if (!size) {
        return Refuse(hid_error::kInvalidParameter, "report ID %u is not a feature report",
                      report[0]);
    }
    if (report.size() != *size) {
        return Refuse(hid_error::kInvalidParameter, "report ID %u with %zu bytes instead of %zu",
                      report[0], report.size(), *size);
    }
    return std::nullopt;
}

struct MemoryRange {
    std::size_t Address;
    std::size_t Length;
};

// Both fields are little-endian: h1=0x90 and h2=0x00 give address 144, and h3=0x15 and h4=0x00
// give length 21. CheckReportFrame has already guaranteed at least 16 bytes, so indexes 1 to 7 are
// in range.
MemoryRange RangeOf(std::span<const std::uint8_t> report) {
    return {static_cast<std::size_t>(report[kH1] | report[kH2] << 8),
            static_cast<std::size_t>(report[kH3] | report[kH4] << 8)};
}

std::optional<FirmwareOutcome> CheckMemoryCommand(std::span<const std::uint8_t> report,
                                                  MemoryRange range) {
    if (report[kH5] != kMarker || report[kH6] != kMarker) {
        return Refuse(hid_error::kInvalidParameter, "memory command %u without its 0xFA markers",
                      report[kH0]);
    }
    // Each value is at most 65535, so the sum cannot overflow. A range may end exactly at 65536:
    // address 0xFFF0 with length 16 passes, but length 17 is refused.
    if (range.Address + range.Length > kDeviceMemorySize) {
        return Refuse(hid_error::kInvalidParameter,
                      "memory range 0x%04zx+%zu lies beyond the 64 KiB memory", range.Address,
                      range.Length);
    }
    return std::nullopt;
}

} // namespace

// pending_ and every optional piece of recorded state start empty.
VirtualMouseFirmware::VirtualMouseFirmware() : memory_(FactoryDeviceMemory()) {}

bool VirtualMouseFirmware::LoadMemory(std::span<const std::uint8_t> image) {
    if (image.size() != kDeviceMemorySize) {
        return false;
    }
    memory_.assign(image.begin(), image.end());
    return true;
}

bool VirtualMouseFirmware::Poke(std::size_t address, std::span<const std::uint8_t> bytes) {
    // The address is tested first, so the subtraction cannot wrap. An address equal to the memory
    // size with no bytes is accepted and writes nothing.
    if (address > kDeviceMemorySize || bytes.size() > kDeviceMemorySize - address) {
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), memory_.begin() + static_cast<std::ptrdiff_t>(address));
    return true;
}

FirmwareOutcome VirtualMouseFirmware::SetFeature(std::span<const std::uint8_t> report) {
    if (auto refused = CheckReportFrame(report)) {
        return *refused;
    }
    // Every vendor report holds at least the header (16 bytes).
    switch (report[kH0]) {
    case kProfileNotice:
        // Notices accumulate; nothing in this class removes them.
        notices_.push_back(ProfileNotice{report[kH1], report[kH2]});
        return {};
    case kMemoryWrite:
        return MemoryWrite(report);
    case kMemoryRead:
        return MemoryReadRequest(report);
    case kLightPreview:
        // Each preview replaces the last one.
        lightPreview_ = std::array<std::uint8_t, 5>{report[kH1], report[kH2], report[kH3],
                                                    report[kH4], report[kH5]};
        return {};
    case kSensorLift:
        sensorLift_ = report[kH1];
        return {};
    case kApplyState:
        applyState_ = report[kH1];
        return {};
    default:
        return Refuse(hid_error::kInvalidParameter, "unknown command 0x%02x", report[kH0]);
    }
}

FirmwareOutcome VirtualMouseFirmware::MemoryWrite(std::span<const std::uint8_t> report) {
    const MemoryRange range = RangeOf(report);
    if (auto refused = CheckMemoryCommand(report, range)) {
        return *refused;
    }
    // The payload has to fit after the 8 header bytes of this same report. A 16-byte ID 2 report
    // carries at most 8 bytes, and writes of up to 4088 bytes need ID 6.
    if (kHeaderBytes + range.Length > report.size()) {
        return Refuse(hid_error::kInvalidParameter,
                      "write of %zu bytes does not fit report ID %u of %zu bytes", range.Length,
                      report[0], report.size());
    }
    const auto payload = report.subspan(kHeaderBytes, range.Length);
    const auto target = memory_.begin() + static_cast<std::ptrdiff_t>(range.Address);
    // Bytes the memory holds already change nothing to store.
    const bool changed = !std::equal(payload.begin(), payload.end(), target);
    std::copy(payload.begin(), payload.end(), target);
    return FirmwareOutcome{hid_error::kSuccess, {}, changed};
}

FirmwareOutcome VirtualMouseFirmware::MemoryReadRequest(std::span<const std::uint8_t> report) {
    const MemoryRange range = RangeOf(report);
    if (auto refused = CheckMemoryCommand(report, range)) {
        return *refused;
    }
    // The limit comes from the largest report (4096 bytes), not from the request's own report,
    // because the answer goes into whichever report the host later reads. That allows at most 4088
    // bytes.
    if (kHeaderBytes + range.Length > kVendorFeatureReportByteLength) {
        return Refuse(hid_error::kInvalidParameter, "read of %zu bytes fits no report",
                      range.Length);
    }
    // The answer is prepared now, as the request arrives.
    PendingRead pending;
    // Copies report bytes 1..7 (h0..h6), so the answer echoes the command that asked for it.
    std::copy(report.begin() + kH0, report.begin() + kHeaderBytes, pending.Header.begin());
    const auto first = memory_.begin() + static_cast<std::ptrdiff_t>(range.Address);
    pending.Data.assign(first, first + static_cast<std::ptrdiff_t>(range.Length));
    // A new request replaces any read that is still pending.
    pending_ = std::move(pending);
    return {};
}

FirmwareOutcome VirtualMouseFirmware::GetFeature(std::span<std::uint8_t> report) {
    if (auto refused = CheckReportFrame(report)) {
        return *refused;
    }
    if (!pending_) {
        return Refuse(hid_error::kGeneralFailure, "get-feature without a pending read request");
    }
    // For example, a 1024-byte read cannot be answered with ID 4 (8 + 1024 > 1024 bytes) and needs
    // ID 5 or 6.
    if (kHeaderBytes + pending_->Data.size() > report.size()) {
        // The answer stays pending for a get with a larger report.
        return Refuse(hid_error::kInvalidParameter,
                      "answer of %zu bytes does not fit report ID %u of %zu bytes",
                      pending_->Data.size(), report[0], report.size());
    }
    // Everything after the report ID is zeroed, so bytes past the data are 0 rather than whatever
    // the caller's buffer held.
    std::fill(report.begin() + 1, report.end(), 0);
    std::copy(pending_->Header.begin(), pending_->Header.end(), report.begin() + kH0);
    std::copy(pending_->Data.begin(), pending_->Data.end(), report.begin() + kHeaderBytes);
    // pending_ is cleared only on success, so each read request is answered exactly once.
    pending_.reset();
    return {};
}

} // namespace qv
