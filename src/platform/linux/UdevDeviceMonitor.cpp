/*
 * Watches the hidraw subsystem through a libudev monitor and turns its add and remove events into
 * TDeviceChange values. CreateHidDeviceMonitor picks the source by whether udevd's control socket
 * exists, and Open sets up the filtered monitor. Fd exposes the socket for waiting, and
 * ReadPendingChanges drains what it holds in bounded batches.
 */
#include "platform/linux/UdevDeviceMonitor.h"

#include <libudev.h>

namespace qv {
namespace {

// A burst larger than this is left for the next round of the event loop, so
// that its timers still run.
constexpr std::size_t kMaxChangesPerRead = 256;

// A null string from a libudev getter becomes an empty view.
std::string_view OrEmpty(const char* text) {
    return text ? std::string_view(text) : "";
}

} // namespace

// An error from the existence check counts as absence and gives "kernel".
const char* UdevMonitorSource(const std::filesystem::path& udevControl) {
    std::error_code ignored;
    return std::filesystem::exists(udevControl, ignored) ? "udev" : "kernel";
}

// For example ("hidraw", "change") and ("input", "add") both give nullopt.
std::optional<DeviceChangeKind> ClassifyDeviceEvent(std::string_view subsystem,
                                                    std::string_view action) {
    if (subsystem != "hidraw")
        return std::nullopt;
    if (action == "add")
        return DeviceChangeKind::Arrival;
    if (action == "remove")
        return DeviceChangeKind::Removal;
    return std::nullopt;
}

std::unique_ptr<UdevDeviceMonitor> UdevDeviceMonitor::Open(const char* source) {
    udev* context = udev_new();
    if (!context)
        return nullptr;
    // On any failure, whatever was created so far is released and null is returned.
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, source);
    if (monitor &&
        udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) >= 0 &&
        udev_monitor_enable_receiving(monitor) >= 0)
        return std::unique_ptr<UdevDeviceMonitor>(new UdevDeviceMonitor(context, monitor));
    if (monitor)
        udev_monitor_unref(monitor);
    udev_unref(context);
    return nullptr;
}

UdevDeviceMonitor::UdevDeviceMonitor(udev* context, udev_monitor* monitor)
    : context_(context), monitor_(monitor) {}

UdevDeviceMonitor::~UdevDeviceMonitor() {
    udev_monitor_unref(monitor_);
    udev_unref(context_);
}

int UdevDeviceMonitor::Fd() const {
    return udev_monitor_get_fd(monitor_);
}

std::vector<TDeviceChange> UdevDeviceMonitor::ReadPendingChanges() {
    std::vector<TDeviceChange> changes;
    // The monitor's socket does not block: no device means nothing pending.
    for (std::size_t i = 0; i < kMaxChangesPerRead; ++i) {
        udev_device* device = udev_monitor_receive_device(monitor_);
        if (!device)
            break;
        // Events that classify as none still count toward the batch limit; a kept event's node
        // path may be empty.
        const std::optional<DeviceChangeKind> kind = ClassifyDeviceEvent(
            OrEmpty(udev_device_get_subsystem(device)), OrEmpty(udev_device_get_action(device)));
        if (kind)
            changes.push_back({*kind, std::string(OrEmpty(udev_device_get_devnode(device)))});
        udev_device_unref(device);
    }
    return changes;
}

std::unique_ptr<DeviceMonitor> CreateHidDeviceMonitor() {
    return UdevDeviceMonitor::Open(UdevMonitorSource(kUdevControlPath));
}

} // namespace qv
