// A stand-in for /sys with hidraw nodes laid out as the kernel shows them, for
// the tests of everything that lists hidraw nodes through sysfs.
#pragma once

#include "TempDir.h"

#include <filesystem>
#include <optional>
#include <string>

namespace qv {

// A hidraw node laid out as sysfs shows it: the class link, the HID device
// with its uevent and report descriptor, and for USB its interface and device.
struct FakeNode {
    std::string Name;
    std::string HidId; // as in uevent, e.g. 0003:00003F0E:00000A51
    std::optional<std::string> Revision;
    std::optional<std::string> NumInterfaces;
    std::string InterfaceNumber = "00";
    std::optional<std::string> DescriptorFile;
};

inline void AddNode(const std::filesystem::path& sysRoot, const FakeNode& node) {
    namespace fs = std::filesystem;
    const fs::path usbDevice = sysRoot / "devices" / ("usb-" + node.Name) / "1-1";
    const fs::path usbInterface = usbDevice / "1-1:1.0";
    const fs::path hid = usbInterface / ("hid-" + node.Name);
    if (node.Revision)
        test::WriteFileText(usbDevice / "bcdDevice", *node.Revision + "\n");
    if (node.NumInterfaces)
        test::WriteFileText(usbDevice / "bNumInterfaces", *node.NumInterfaces + "\n");
    test::WriteFileText(usbInterface / "bInterfaceNumber", node.InterfaceNumber + "\n");
    test::WriteFileText(hid / "uevent", "DRIVER=hid-generic\nHID_ID=" + node.HidId + "\nHID_NAME=x\n");
    if (node.DescriptorFile) {
        fs::copy_file(fs::path(QUORVANE_TEST_DATA) / "hid" / *node.DescriptorFile,
                      hid / "report_descriptor");
    }
    const fs::path classNode = hid / "hidraw" / node.Name;
    fs::create_directories(classNode);
    fs::create_directory_symlink("../..", classNode / "device");
    fs::create_directories(sysRoot / "class" / "hidraw");
    fs::create_directory_symlink(fs::relative(classNode, sysRoot / "class" / "hidraw"),
                                 sysRoot / "class" / "hidraw" / node.Name);
}

} // namespace qv
