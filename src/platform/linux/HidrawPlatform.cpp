/*
 * Lists hidraw interfaces and opens them. Node names come from libudev when the sysfs root is the
 * real /sys; otherwise, or when libudev fails, they come from ListHidrawNames under the sysfs
 * root. Each name is described from sysfs and expanded into one interface per collection. Open
 * parses the interface path into a node and a collection number, opens the node, confirms it is
 * hidraw, creates a cancel eventfd, collects the IDs and revision, reads the descriptor, and hands
 * both descriptors to HidrawDevice.
 */
#include "platform/linux/HidrawPlatform.h"

#include "platform/linux/HidrawDevice.h"
#include "platform/linux/HidrawErrors.h"
#include "platform/linux/HidrawSysfs.h"

#include <fcntl.h>
#include <libudev.h>
#include <linux/hidraw.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace qv {
namespace {

// Node names as libudev lists them. Devices are taken whether or not udevd
// has initialised them, since no udevd may run at all.
std::optional<std::vector<std::string>> UdevHidrawNames() {
    // Without a udev context, or when the enumeration cannot be set up or scanned, the result
    // stays nullopt and the caller falls back to sysfs.
    udev* context = udev_new();
    if (!context)
        return std::nullopt;
    std::optional<std::vector<std::string>> names;
    if (udev_enumerate* enumerate = udev_enumerate_new(context)) {
        if (udev_enumerate_add_match_subsystem(enumerate, "hidraw") >= 0 &&
            udev_enumerate_scan_devices(enumerate) >= 0) {
            names.emplace();
            udev_list_entry* entry;
            udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
                const std::string syspath = udev_list_entry_get_name(entry);
                // Keeps the last path component, so ".../hidraw3" gives "hidraw3".
                names->push_back(syspath.substr(syspath.rfind('/') + 1));
            }
            // HidrawNameLess gives the list a fixed order whatever order libudev returns.
            std::sort(names->begin(), names->end(), HidrawNameLess);
        }
        udev_enumerate_unref(enumerate);
    }
    udev_unref(context);
    return names;
}

std::optional<ReportDescriptor> ReadDescriptor(int fd) {
    int size = 0;
    // The size must lie between 1 and HID_MAX_DESCRIPTOR_SIZE, the capacity of descriptor.value.
    if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || size <= 0 || size > HID_MAX_DESCRIPTOR_SIZE)
        return std::nullopt;
    hidraw_report_descriptor descriptor{};
    // Tells the kernel how many bytes to copy into `value`.
    descriptor.size = static_cast<__u32>(size);
    if (::ioctl(fd, HIDIOCGRDESC, &descriptor) < 0)
        return std::nullopt;
    return ParseReportDescriptor(
        std::span<const std::uint8_t>(descriptor.value, static_cast<std::size_t>(size)));
}

} // namespace

HidrawPlatform::HidrawPlatform(std::filesystem::path devRoot, std::filesystem::path sysRoot)
    : devRoot_(std::move(devRoot)), sysRoot_(std::move(sysRoot)) {}

std::vector<std::string> HidrawPlatform::NodeNames() const {
    // Only the real /sys is enumerated through libudev; any other root is scanned directly.
    if (sysRoot_ == "/sys") {
        if (auto names = UdevHidrawNames())
            return std::move(*names);
    }
    return ListHidrawNames(sysRoot_);
}

std::optional<std::vector<HidInterfaceInfo>> HidrawPlatform::EnumerateInterfaces() {
    std::vector<HidInterfaceInfo> interfaces;
    for (const std::string& name : NodeNames()) {
        const std::optional<HidrawNodeInfo> node = DescribeHidrawNode(sysRoot_, name);
        // Nodes that cannot be described from sysfs are skipped.
        if (!node)
            continue;
        for (HidInterfaceInfo& info : InterfacesOfNode(devRoot_, *node))
            interfaces.push_back(std::move(info));
    }
    // This path always returns a list, possibly empty.
    return interfaces;
}

std::unique_ptr<HidDevice> HidrawPlatform::Open(const std::string& path, HidOpenError& error) {
    const std::optional<HidrawInterfacePath> parsed = ParseInterfacePath(path);
    if (!parsed) {
        // A path that does not parse as an interface path is reported as NotFound.
        error = HidOpenError::NotFound;
        return nullptr;
    }
    // Non-blocking, so that a reader can wait in poll() for either a report
    // or its cancel event; the feature ioctls and write() are unaffected.
    const int fd = ::open(parsed->NodePath.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = OpenErrorFromErrno(errno);
        return nullptr;
    }
    hidraw_devinfo info{};
    if (::ioctl(fd, HIDIOCGRAWINFO, &info) < 0) {
        ::close(fd);
        error = HidOpenError::Other; // not a hidraw node
        return nullptr;
    }
    const int cancelFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (cancelFd < 0) {
        ::close(fd);
        error = HidOpenError::Other;
        return nullptr;
    }
    HidAttributes attributes;
    // The ioctl's IDs are narrowed to 16 bits.
    attributes.VendorID = static_cast<std::uint16_t>(info.vendor);
    attributes.ProductID = static_cast<std::uint16_t>(info.product);
    const std::string name = std::filesystem::path(parsed->NodePath).filename().string();
    // When the sysfs node has no revision, VersionNumber keeps its default.
    if (const auto node = DescribeHidrawNode(sysRoot_, name); node && node->Revision)
        attributes.VersionNumber = *node->Revision;

    error = HidOpenError::None;
    // The collection number is 1-based, so collection 1 becomes index 0. A descriptor that cannot
    // be read still opens the device, but Caps() then stays empty.
    return std::make_unique<HidrawDevice>(fd, cancelFd, attributes, ReadDescriptor(fd),
                                          parsed->CollectionNumber - 1);
}

std::unique_ptr<HidPlatform> CreateSystemHidPlatform() {
    // Uses the constructor's default roots.
    return std::make_unique<HidrawPlatform>();
}

} // namespace qv
