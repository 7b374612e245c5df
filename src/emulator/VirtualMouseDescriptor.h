// What the virtual mouse looks like from the host: one composite USB device
// whose HID interface 0 carries two top-level collections, a generic mouse
// (Col01) and the vendor collection through which it is configured (Col02).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/hid/HidPlatform.h"

namespace qv {

// Made-up USB identifiers of the virtual mouse.
inline constexpr std::uint16_t kVirtualMouseVendorId = 0x3F0E;
inline constexpr std::uint16_t kVirtualMouseProductId = 0x0A51;
inline constexpr std::uint16_t kVirtualMouseRevision = 0x0102;

inline constexpr std::uint16_t kVendorUsagePage = 0xFFA0;
inline constexpr std::uint16_t kVendorUsage = 0x0001;
inline constexpr std::uint16_t kGenericDesktopPage = 0x0001;
inline constexpr std::uint16_t kMouseUsage = 0x0002;
inline constexpr std::uint16_t kButtonPage = 0x0009;

// The mouse collection's input report: ID 1, a button byte (buttons 1 to 3
// in bits 0 to 2), then X, Y and wheel as signed bytes.
inline constexpr std::uint8_t kMouseInputReportId = 1;
inline constexpr std::size_t kMouseInputReportSize = 5;
inline constexpr std::size_t kMouseButtonCount = 3;

// The vendor collection's feature reports; sizes count the report-ID byte.
struct FeatureReportSize {
    std::uint8_t ReportId;
    std::size_t Size;
};
inline constexpr std::array<FeatureReportSize, 5> kVendorFeatureReports = {{
    {2, 16},
    {3, 64},
    {4, 1024},
    {5, 2048},
    {6, 4096},
}};
inline constexpr std::size_t kVendorFeatureReportByteLength = 4096;

// The size of a vendor feature report, or nullopt for an ID it does not have.
std::optional<std::size_t> VendorFeatureReportSize(std::uint8_t reportId);

// The report descriptor of the mouse's HID interface, both collections.
std::span<const std::uint8_t> VirtualMouseReportDescriptor();
// Its first part, the mouse collection alone: a mouse whose vendor collection
// is missing, for tests that must not find it.
std::span<const std::uint8_t> MouseCollectionReportDescriptor();

// The two collections as the host sees them.
enum class VirtualCollection { Mouse, Vendor };

inline constexpr const char* kMouseCollectionPath = "virtual:quorvane-mouse/mi_00&col01";
inline constexpr const char* kVendorCollectionPath = "virtual:quorvane-mouse/mi_00&col02";

// Hardware IDs of a collection, most specific first, as Windows lists them
// (HID\VID_3F0E&PID_0A51&REV_0102&MI_00&Col02 ... HID_DEVICE).
std::vector<std::string> VirtualCollectionHardwareIds(VirtualCollection collection);

// The collection's usage and report byte lengths.
HidCaps VirtualCollectionCaps(VirtualCollection collection);

} // namespace qv
