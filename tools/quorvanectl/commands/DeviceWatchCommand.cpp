/*
 * Implements `device watch`. It opens a session, wraps the platform's HID device monitor in a
 * TuiHIDEvent, and prints one line for each arrival, removal or change. It stops on SIGINT or
 * SIGTERM, or after --count events. Before going on, the poll loop asks a predicate, which reads
 * the atomic flag set by the signal handler and the event count kept by the callbacks.
 */
#include "commands/DeviceWatchCommand.h"

#include "DeviceSession.h"
#include "ExitCodes.h"
#include "device/HidEventPollLoop.h"
#include "device/uiHIDEvent.h"
#include "platform/devnotify/DeviceMonitor.h"

#include <atomic>
#include <csignal>

namespace qv::cli {

namespace {

// This flag is written from the signal handler and read by the loop's predicate; it is atomic so
// that the change made in the handler is seen by the loop.
std::atomic<bool> gInterrupted{false};

extern "C" void OnInterrupt(int) {
    gInterrupted = true;
}

// Restores the previous handlers when the watch ends.
class InterruptHandlers {
public:
    InterruptHandlers()
        : interrupt_(std::signal(SIGINT, OnInterrupt)),
          terminate_(std::signal(SIGTERM, OnInterrupt)) {
        // The flag is cleared after the handlers are installed, so an interrupt left over from an
        // earlier watch in the same process does not end this one at once.
        gInterrupted = false;
    }
    ~InterruptHandlers() {
        std::signal(SIGINT, interrupt_);
        std::signal(SIGTERM, terminate_);
    }

private:
    void (*interrupt_)(int);
    void (*terminate_)(int);
};

} // namespace

CLI::App* DeviceWatchCommand::Register(CLI::App& parent) {
    CLI::App& device = SubcommandGroup(parent, "device", "Talk to the mouse's memory");
    CLI::App* watch =
        device.add_subcommand("watch", "Follow HID devices coming and going until interrupted");
    watch->add_option("--count", count_, "Stop after this many events")->check(CLI::PositiveNumber);
    return watch;
}

int DeviceWatchCommand::Run(CommandContext& context) {
    const auto session = DeviceSession::Open(context);
    if (!session)
        return kExitFailure;
    std::unique_ptr<DeviceMonitor> monitor = CreateHidDeviceMonitor();
    if (!monitor)
        context.err << "quorvanectl: no device notifications on this system; "
                       "only the start-up check follows\n";

    TuiHIDEvent events(std::move(monitor), TuiHIDEvent::TClock::now());
    int seen = 0;
    auto report = [&](const char* what, bool checkMouse) {
        context.out << what;
        // Only arrivals and removals look for the mouse's interfaces again; a plain change is just
        // reported, though it still counts toward --count.
        if (checkMouse)
            context.out << ": mouse "
                        << (session->MouseInterfaces().empty() ? "absent" : "present");
        // std::endl flushes the stream, so each line appears at once even when the output is
        // piped.
        context.out << std::endl;
        ++seen;
    };
    events.OnDeviceArrival = [&](TuiHIDEvent&) { report("arrival", true); };
    events.OnDeviceRemove = [&](TuiHIDEvent&) { report("removal", true); };
    events.OnDeviceChange = [&](TuiHIDEvent&) { report("change", false); };

    // The handlers are installed just before the loop and restored by the destructor when Run
    // returns.
    InterruptHandlers handlers;
    const HidEventLoopEnd end = RunHidEventPollLoop(
        events, [&] { return !gInterrupted && (count_ == 0 || seen < count_); });
    // An interrupt or reaching the count ends with success; only a failed wait is an error.
    if (end == HidEventLoopEnd::Failed) {
        context.err << "quorvanectl: waiting for device events failed\n";
        return kExitFailure;
    }
    return kExitSuccess;
}

} // namespace qv::cli
