// HID arrivals and removals from libudev's netlink monitor, filtered on the
// hidraw subsystem: every hidraw node is one HID interface.
#pragma once

#include "platform/devnotify/DeviceMonitor.h"

#include <filesystem>
#include <optional>
#include <string_view>

struct udev;
struct udev_monitor;

namespace qv {

// Where udevd keeps its control socket; it exists only while udevd runs.
inline constexpr std::string_view kUdevControlPath = "/run/udev/control";

// The monitor source to listen on: "udev" (events after udevd has set up
// the node) while udevd runs, else "kernel", the only source that delivers.
const char* UdevMonitorSource(const std::filesystem::path& udevControl);

// The change a device event stands for: "add" and "remove" of a hidraw
// device; any other subsystem or action is none.
std::optional<DeviceChangeKind> ClassifyDeviceEvent(std::string_view subsystem,
                                                    std::string_view action);

class UdevDeviceMonitor final : public DeviceMonitor {
public:
    // Null when libudev or the netlink socket is unavailable.
    static std::unique_ptr<UdevDeviceMonitor> Open(const char* source);
    ~UdevDeviceMonitor() override;
    UdevDeviceMonitor(const UdevDeviceMonitor&) = delete;
    UdevDeviceMonitor& operator=(const UdevDeviceMonitor&) = delete;

    int Fd() const override;
    std::vector<TDeviceChange> ReadPendingChanges() override;

private:
    UdevDeviceMonitor(udev* context, udev_monitor* monitor);

    udev* context_;
    udev_monitor* monitor_;
};

} // namespace qv
