// What the device subcommands share: the HID backend the user chose (the
// --device option, else QUORVANE_DEVICE, else hidraw), the transport on it
// with the configured hardware-ID list, and the words for a missing mouse.
#pragma once

#include "CommandContext.h"
#include "device/uiHIDData.h"
#include "platform/hid/HidPlatform.h"

#include <memory>
#include <optional>
#include <string>

namespace qv::cli {

class DeviceSession {
public:
    // Null after an error on context.err (an unknown device string).
    static std::unique_ptr<DeviceSession> Open(CommandContext& context);

    TuiHIDData& Hid() { return *hid_; }

    // The mouse's interfaces now; empty when it is absent.
    std::vector<HidInterfaceInfo> MouseInterfaces();

    // Why no mouse could be used: "No mouse found.", or the reason an
    // interface could not be opened (with the udev rule to install).
    std::string AbsenceReason() const;

    // Reports an outcome code of a transfer on context.err and returns the
    // exit status for it (success passes through as 0).
    int ReportTransfer(CommandContext& context, std::uint32_t code) const;

private:
    DeviceSession(std::unique_ptr<HidPlatform> platform, std::vector<std::string> configured);

    std::unique_ptr<HidPlatform> platform_;
    std::unique_ptr<TuiHIDData> hid_;
};

// A request for the mouse's vendor collection, chosen by the configured list.
THIDDataParam MouseRequest();

} // namespace qv::cli
