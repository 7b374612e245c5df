// What the HID transport needs of the operating system: the HID interfaces
// that are present, and, once one is opened, its attributes, its top-level
// collection and report transfers.
//
// One interface here is one top-level collection, as Windows presents them: a
// device node that carries several top-level collections appears as several
// interfaces, each with the report lengths of its own collection. The
// transport's rules (selection, length checks, results) live above this, in
// device/uiHIDData.h, and run unchanged on the real system, the virtual mouse
// and test doubles.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qv {

// Outcome codes of transfers: 0 is success, anything else a system error
// code. The transport reacts to the few named here; every backend maps its
// own failures onto them where they mean the same.
namespace hid_error {
inline constexpr std::uint32_t kSuccess = 0;
inline constexpr std::uint32_t kAccessDenied = 5;
inline constexpr std::uint32_t kInvalidHandle = 6;
inline constexpr std::uint32_t kGeneralFailure = 31;
inline constexpr std::uint32_t kInvalidParameter = 87;
inline constexpr std::uint32_t kOperationAborted = 995;
inline constexpr std::uint32_t kDeviceNotConnected = 1167;
// The transport's own result when no interface was selected and matched.
inline constexpr std::uint32_t kDeviceNotFound = 1168;
} // namespace hid_error

struct HidAttributes {
    std::uint16_t VendorID = 0;
    std::uint16_t ProductID = 0;
    std::uint16_t VersionNumber = 0;
};

// The top-level collection of an interface with its report byte lengths; each
// length counts the report-ID byte, and is 0 when the collection has no such
// report.
struct HidCaps {
    std::uint16_t UsagePage = 0;
    std::uint16_t Usage = 0;
    std::uint16_t InputReportByteLength = 0;
    std::uint16_t OutputReportByteLength = 0;
    std::uint16_t FeatureReportByteLength = 0;
};

// A usage as the parsed-data path reports it.
struct HidUsage {
    std::uint16_t UsagePage = 0;
    std::uint16_t Usage = 0;
    bool operator==(const HidUsage&) const = default;
};

// One present interface: its path and its hardware IDs, most specific first
// (for example HID\VID_046D&PID_C52B&REV_0111&MI_00&Col01, then shorter
// forms).
struct HidInterfaceInfo {
    std::string Path;
    std::vector<std::string> HardwareIds;
    // Its top-level collection as the system describes it without opening the
    // interface; nullopt when unknown. It tells whether an interface that
    // cannot be opened could be the one wanted.
    std::optional<HidUsage> Collection = std::nullopt;
};

// Why an interface could not be opened, kept so that the program can tell the
// user (a node without read/write permission wants the udev rule).
enum class HidOpenError { None, NotFound, PermissionDenied, Other };

// The outcome of waiting for one input report.
struct HidReadResult {
    std::uint32_t Code = hid_error::kSuccess; // kOperationAborted when stopped
    std::size_t BytesRead = 0;
};

// An opened interface. It lives for one operation of the transport, or for
// the life of one reader thread.
class HidDevice {
public:
    virtual ~HidDevice() = default;

    virtual std::optional<HidAttributes> Attributes() const = 0;
    virtual std::optional<HidCaps> Caps() const = 0;

    // report[0] is the report ID; the whole span is sent.
    virtual std::uint32_t SetFeature(std::span<const std::uint8_t> report) = 0;
    // report[0] holds the wanted report ID on entry; the whole span is filled.
    virtual std::uint32_t GetFeature(std::span<std::uint8_t> report) = 0;
    // Writes an output report, report ID first. Returns the bytes written and
    // an outcome code.
    virtual std::uint32_t WriteOutput(std::span<const std::uint8_t> report,
                                      std::size_t& written) = 0;

    // Waits for one input report (report ID first) until one arrives or
    // CancelRead() is called from another thread, which makes the pending and
    // every later read end with kOperationAborted.
    virtual HidReadResult ReadInput(std::span<std::uint8_t> buffer) = 0;
    virtual void CancelRead() = 0;

    // The button usages that are on in an input report of this collection,
    // as the report descriptor defines them; at most MaxUsageListLength().
    virtual std::size_t MaxUsageListLength() const = 0;
    virtual std::vector<HidUsage> ButtonUsages(std::span<const std::uint8_t> report) const = 0;
};

class HidPlatform {
public:
    virtual ~HidPlatform() = default;

    // The interfaces present now; nullopt when they cannot be listed at all.
    virtual std::optional<std::vector<HidInterfaceInfo>> EnumerateInterfaces() = 0;

    // Opens one interface for reading and writing. On failure returns null
    // and says why in `error`.
    virtual std::unique_ptr<HidDevice> Open(const std::string& path, HidOpenError& error) = 0;
};

// The operating system's own HID interfaces (hidraw on Linux).
std::unique_ptr<HidPlatform> CreateSystemHidPlatform();

// Why an interface could not be opened, in words for the user, with what to
// do about it (on Linux: "permission denied on /dev/hidraw3: install the udev
// rule /etc/udev/rules.d/70-quorvane.rules"). Empty for HidOpenError::None.
std::string DescribeHidOpenFailure(const std::string& path, HidOpenError error);

} // namespace qv
