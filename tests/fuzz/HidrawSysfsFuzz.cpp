// The sysfs files that describe a hidraw node, as listing the HID interfaces
// reads them: the HID device's uevent and report descriptor, and for USB the
// interface number, the interface count and the device's revision.
//
// Input: those five files in that order, each a part (FuzzSupport.h) of its
// own, where 0xFFFF leaves the file out.
#include "FuzzSupport.h"

#include "platform/linux/HidrawPlatform.h"
#include "platform/linux/HidrawSysfs.h"

#include <array>

namespace {

namespace fs = std::filesystem;

struct FakeSysfs {
    fs::path Root, Dev, UsbDevice, UsbInterface, Hid;
};

// /sys/class/hidraw/hidraw0 -> a HID device below a USB interface below a
// USB device, laid out once; only the attribute files change per input.
const FakeSysfs& Sysfs() {
    static const FakeSysfs tree = [] {
        FakeSysfs t;
        t.Root = qv::fuzz::ScratchFolder() / "sys";
        t.Dev = qv::fuzz::ScratchFolder() / "dev";
        t.UsbDevice = t.Root / "devices" / "usb1" / "1-1";
        t.UsbInterface = t.UsbDevice / "1-1:1.0";
        t.Hid = t.UsbInterface / "0003:3F0E:0A51.0001";
        const fs::path classNode = t.Hid / "hidraw" / "hidraw0";
        fs::create_directories(classNode);
        fs::create_directories(t.Dev);
        fs::create_directory_symlink("../..", classNode / "device");
        fs::create_directories(t.Root / "class" / "hidraw");
        fs::create_directory_symlink(fs::relative(classNode, t.Root / "class" / "hidraw"),
                                     t.Root / "class" / "hidraw" / "hidraw0");
        return t;
    }();
    return tree;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    const FakeSysfs& sys = Sysfs();
    const std::array<fs::path, 5> files{sys.Hid / "uevent", sys.Hid / "report_descriptor",
                                        sys.UsbInterface / "bInterfaceNumber",
                                        sys.UsbDevice / "bNumInterfaces",
                                        sys.UsbDevice / "bcdDevice"};
    fuzz::InputReader input({data, size});
    for (const fs::path& file : files) {
        if (const auto part = input.Part()) {
            fuzz::WriteBytes(file, *part);
        } else {
            std::error_code error;
            fs::remove(file, error);
        }
    }
    HidrawPlatform platform(sys.Dev, sys.Root);
    if (const auto interfaces = platform.EnumerateInterfaces()) {
        for (const HidInterfaceInfo& info : *interfaces)
            (void)ParseInterfacePath(info.Path);
    }
    return 0;
}
