// A source of HID device arrivals and removals. It exposes a descriptor that
// an event loop waits on; once it is readable the loop asks for the pending
// changes, which never blocks.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qv {

enum class DeviceChangeKind { Arrival, Removal };

struct TDeviceChange {
    DeviceChangeKind Kind = DeviceChangeKind::Arrival;
    std::string DevNode; // "/dev/hidraw3", or empty when the source does not say
    bool operator==(const TDeviceChange&) const = default;
};

class DeviceMonitor {
public:
    virtual ~DeviceMonitor() = default;

    // The descriptor to wait on for readability; -1 when there is none.
    virtual int Fd() const = 0;
    // The changes that arrived since the last call; empty when none did.
    virtual std::vector<TDeviceChange> ReadPendingChanges() = 0;
};

// The monitor of every HID interface of the system, or null when the system
// offers none (the caller then works without device notifications).
std::unique_ptr<DeviceMonitor> CreateHidDeviceMonitor();

} // namespace qv
