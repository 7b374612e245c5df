// What the filter-driver component reads from config.ini at creation: the
// hardware IDs it reports present ("devicelist"), those of the devices it
// installs the driver on ("usbdevicelist"), and the driver package
// ("DEVICE"). A missing file or key gives the defaults below and empty lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

struct TDriverInfo {
    std::string InfFileName = "usbxflt00001.inf";
    std::string FileName = "usbxflt00001.sys";
    // The kernel service, and the name entered in the device's filter list.
    std::string ServiceName = "usbxflt00001";
    // Read and kept; nothing uses them.
    std::string ServiceNamex86 = "usbxflt00001";
    std::string ServiceNamex64 = "usbxflt00001";
    // The driver's control device.
    std::string DeviceName = "usbxflt00001";
    // Non-zero: the installer tool installs on 64-bit systems.
    std::int32_t WHQL = 0;
    // Non-zero (with WHQL): the installer tool installs on 32-bit systems too.
    std::int32_t X32WHQL = 0;
    // 1: the driver is an upper filter of the device; anything else: lower.
    std::int32_t UpperFilter = 0;
    bool operator==(const TDriverInfo&) const = default;
};

struct TFilterDriverSettings {
    std::vector<std::string> HidDeviceList;
    std::vector<std::string> UsbDeviceList;
    TDriverInfo DriverInfo;
    bool operator==(const TFilterDriverSettings&) const = default;
};

} // namespace qv
