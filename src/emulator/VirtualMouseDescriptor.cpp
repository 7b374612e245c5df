#include "emulator/VirtualMouseDescriptor.h"

#include <cstdio>

namespace qv {
namespace {

// Every report carries an ID because the interface has two collections.
constexpr std::uint8_t kDescriptor[] = {
    // Col01: a three-button mouse with X, Y and wheel.
    0x05, 0x01, // Usage Page (Generic Desktop)
    0x09, 0x02, // Usage (Mouse)
    0xA1, 0x01, // Collection (Application)
    0x85, 0x01, //   Report ID (1)
    0x09, 0x01, //   Usage (Pointer)
    0xA1, 0x00, //   Collection (Physical)
    0x05, 0x09, //     Usage Page (Button)
    0x19, 0x01, //     Usage Minimum (1)
    0x29, 0x03, //     Usage Maximum (3)
    0x15, 0x00, //     Logical Minimum (0)
    0x25, 0x01, //     Logical Maximum (1)
    0x95, 0x03, //     Report Count (3)
    0x75, 0x01, //     Report Size (1)
    0x81, 0x02, //     Input (Data, Variable, Absolute)
    0x95, 0x01, //     Report Count (1)
    0x75, 0x05, //     Report Size (5)
    0x81, 0x01, //     Input (Constant)
    0x05, 0x01, //     Usage Page (Generic Desktop)
    0x09, 0x30, //     Usage (X)
    0x09, 0x31, //     Usage (Y)
    0x09, 0x38, //     Usage (Wheel)
    0x15, 0x81, //     Logical Minimum (-127)
    0x25, 0x7F, //     Logical Maximum (127)
    0x75, 0x08, //     Report Size (8)
    0x95, 0x03, //     Report Count (3)
    0x81, 0x06, //     Input (Data, Variable, Relative)
    0xC0,       //   End Collection
    0xC0,       // End Collection
    // Col02: the vendor collection with its five feature reports.
    0x06, 0xA0, 0xFF, // Usage Page (0xFFA0)
    0x09, 0x01,       // Usage (1)
    0xA1, 0x01,       // Collection (Application)
    0x15, 0x00,       //   Logical Minimum (0)
    0x26, 0xFF, 0x00, //   Logical Maximum (255)
    0x75, 0x08,       //   Report Size (8)
    0x85, 0x02,       //   Report ID (2)
    0x09, 0x02,       //   Usage (2)
    0x95, 0x0F,       //   Report Count (15)
    0xB1, 0x02,       //   Feature (Data, Variable, Absolute)
    0x85, 0x03,       //   Report ID (3)
    0x09, 0x03,       //   Usage (3)
    0x95, 0x3F,       //   Report Count (63)
    0xB1, 0x02,       //   Feature (Data, Variable, Absolute)
    0x85, 0x04,       //   Report ID (4)
    0x09, 0x04,       //   Usage (4)
    0x96, 0xFF, 0x03, //   Report Count (1023)
    0xB1, 0x02,       //   Feature (Data, Variable, Absolute)
    0x85, 0x05,       //   Report ID (5)
    0x09, 0x05,       //   Usage (5)
    0x96, 0xFF, 0x07, //   Report Count (2047)
    0xB1, 0x02,       //   Feature (Data, Variable, Absolute)
    0x85, 0x06,       //   Report ID (6)
    0x09, 0x06,       //   Usage (6)
    0x96, 0xFF, 0x0F, //   Report Count (4095)
    0xB1, 0x02,       //   Feature (Data, Variable, Absolute)
    0xC0,             // End Collection
};

// Col01 ends where the vendor collection's Usage Page item starts.
constexpr std::size_t kMouseCollectionBytes = 54;
static_assert(kDescriptor[kMouseCollectionBytes - 1] == 0xC0 &&
              kDescriptor[kMouseCollectionBytes] == 0x06);

std::string Hex4(std::uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

} // namespace

std::optional<std::size_t> VendorFeatureReportSize(std::uint8_t reportId) {
    for (const FeatureReportSize& r : kVendorFeatureReports) {
        if (r.ReportId == reportId) {
            return r.Size;
        }
    }
    return std::nullopt;
}

std::span<const std::uint8_t> VirtualMouseReportDescriptor() {
    return kDescriptor;
}

std::span<const std::uint8_t> MouseCollectionReportDescriptor() {
    return std::span(kDescriptor).first(kMouseCollectionBytes);
}

std::vector<std::string> VirtualCollectionHardwareIds(VirtualCollection collection) {
    const bool mouse = collection == VirtualCollection::Mouse;
    const std::string vidPid =
        "HID\\VID_" + Hex4(kVirtualMouseVendorId) + "&PID_" + Hex4(kVirtualMouseProductId);
    const std::string col = mouse ? "&MI_00&Col01" : "&MI_00&Col02";
    const std::string up = "UP:" + Hex4(mouse ? kGenericDesktopPage : kVendorUsagePage) +
                           "_U:" + Hex4(mouse ? kMouseUsage : kVendorUsage);
    std::vector<std::string> ids = {
        vidPid + "&REV_" + Hex4(kVirtualMouseRevision) + col,
        vidPid + col,
        "HID\\VID_" + Hex4(kVirtualMouseVendorId) + "&" + up,
    };
    if (mouse) {
        ids.push_back("HID_DEVICE_SYSTEM_MOUSE");
    }
    ids.push_back("HID_DEVICE_" + up);
    ids.push_back("HID_DEVICE");
    return ids;
}

HidCaps VirtualCollectionCaps(VirtualCollection collection) {
    if (collection == VirtualCollection::Mouse) {
        return HidCaps{kGenericDesktopPage, kMouseUsage,
                       static_cast<std::uint16_t>(kMouseInputReportSize), 0, 0};
    }
    return HidCaps{kVendorUsagePage, kVendorUsage, 0, 0,
                   static_cast<std::uint16_t>(kVendorFeatureReportByteLength)};
}

} // namespace qv
