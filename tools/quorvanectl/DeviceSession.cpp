/*
 * Opens the HID backend named by --device, the environment or the default, and builds the
 * TuiHIDData transport on it with the hardware-ID list from config.ini. The device subcommands use
 * this session to list the mouse's interfaces and to turn a transfer's outcome code into a message
 * on context.err and an exit status. The session owns both the backend and the transport, and the
 * transport works on the backend.
 */
#include "DeviceSession.h"

#include "ExitCodes.h"
#include "app/DeviceBackend.h"
#include "app/ProgramPaths.h"

namespace qv::cli {

// Only the usage and usage page are set; every other field keeps its default.
THIDDataParam MouseRequest() {
    THIDDataParam request;
    request.UsageAndPage = kMouseUsageAndPage;
    return request;
}

std::unique_ptr<DeviceSession> DeviceSession::Open(CommandContext& context) {
    std::string error;
    std::unique_ptr<HidPlatform> platform =
        context.makePlatform(ChooseDeviceString(context.deviceOption), error);
    if (!platform) {
        context.err << "quorvanectl: " << error << '\n';
        return nullptr;
    }
    std::vector<std::string> configured;
    // Without a program folder, as a test may give, the configured list stays empty.
    if (context.programFolder)
        configured = ConfiguredHidDeviceList(ConfigIniPath(*context.programFolder).string());
    // Built with new because the constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<DeviceSession>(
        new DeviceSession(std::move(platform), std::move(configured)));
}

DeviceSession::DeviceSession(std::unique_ptr<HidPlatform> platform,
                             std::vector<std::string> configured)
    : platform_(std::move(platform)),
      hid_(std::make_unique<TuiHIDData>(*platform_, std::move(configured))) {}

std::vector<HidInterfaceInfo> DeviceSession::MouseInterfaces() {
    return hid_->MatchingInterfaces(MouseRequest());
}

std::string DeviceSession::AbsenceReason() const {
    // A recorded open failure takes precedence, since it says why an existing interface could not
    // be used.
    if (const auto& failure = hid_->LastOpenFailure())
        return DescribeHidOpenFailure(failure->Path, failure->Error);
    return "No mouse found.";
}

// kSuccess gives 0 and prints nothing; kDeviceNotFound gives 4 with the absence reason; any other
// code gives 5 with the code printed.
int DeviceSession::ReportTransfer(CommandContext& context, std::uint32_t code) const {
    if (code == hid_error::kSuccess)
        return kExitSuccess;
    if (code == hid_error::kDeviceNotFound) {
        context.err << "quorvanectl: " << AbsenceReason() << '\n';
        return kExitMouseAbsent;
    }
    context.err << "quorvanectl: the mouse did not take the transfer (error " << code << ")\n";
    return kExitDeviceFailure;
}

} // namespace qv::cli
