/*
 * Checks that RunHidEventPollLoop keeps waiting on a TuiHIDEvent's monitor while the given
 * predicate returns true, runs the event object's callbacks as changes come in, and reports how it
 * ended. One test backdates the start time so the start-up delay runs out during the test. Another
 * has a second thread push a removal into a fake monitor, to show that a device change wakes the
 * wait early. The last shows that a predicate false from the start returns Stopped without
 * waiting, while an unusable descriptor returns Failed.
 */
#include "device/HidEventPollLoop.h"

#include "FakeDeviceMonitor.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace qv {
namespace {

using namespace std::chrono_literals;
using Clock = TuiHIDEvent::TClock;

// A monitor whose descriptor is not open: waiting on it fails.
class ClosedMonitor final : public DeviceMonitor {
public:
    int Fd() const override { return 1'000'000; }
    std::vector<TDeviceChange> ReadPendingChanges() override { return {}; }
};

TEST(HidEventPollLoop, StartUpArrivalEndsTheWaitWithoutDevices) {
    // Created earlier, so that only 100 ms of the start-up delay are left.
    auto* monitor = new test::FakeDeviceMonitor;
    // With 100 ms left after a 1400 ms backdate, kStartMonitorDelay works out to 1500 ms; the
    // expected log shows its expiry giving a change callback and then an arrival, with no device
    // present.
    TuiHIDEvent events(std::unique_ptr<DeviceMonitor>(monitor), Clock::now() - 1400ms);
    std::vector<std::string> log;
    events.OnDeviceChange = [&](TuiHIDEvent&) { log.push_back("change"); };
    events.OnDeviceArrival = [&](TuiHIDEvent&) { log.push_back("arrival"); };

    // The cap of 100 reads keeps the test from spinning forever if the arrival never comes; the
    // log check then fails instead.
    const auto result =
        RunHidEventPollLoop(events, [&] { return log.size() < 2 && monitor->Reads() < 100; });
    EXPECT_EQ(result, HidEventLoopEnd::Stopped);
    EXPECT_EQ(log, (std::vector<std::string>{"change", "arrival"}));
}

TEST(HidEventPollLoop, DeviceChangeWakesTheWait) {
    auto* monitor = new test::FakeDeviceMonitor;
    const auto started = Clock::now();
    TuiHIDEvent events(std::unique_ptr<DeviceMonitor>(monitor), started);
    std::vector<std::string> log;
    events.OnDeviceRemove = [&](TuiHIDEvent&) { log.push_back("remove"); };
    events.OnDeviceArrival = [&](TuiHIDEvent&) { log.push_back("arrival"); };

    // The push comes 50 ms in, when the loop is already blocked, so the removal itself has to wake
    // it.
    std::thread plug([monitor] {
        std::this_thread::sleep_for(50ms);
        monitor->Push({DeviceChangeKind::Removal, "/dev/hidraw4"});
    });
    const auto result = RunHidEventPollLoop(events, [&] { return log.empty(); });
    plug.join();
    EXPECT_EQ(result, HidEventLoopEnd::Stopped);
    EXPECT_EQ(log, std::vector<std::string>{"remove"});
    EXPECT_LT(Clock::now() - started, TuiHIDEvent::kStartMonitorDelay)
        << "the removal, not the start-up timer, ended the wait";
}

TEST(HidEventPollLoop, StopsAtOnceWhenToldAndFailsOnABrokenDescriptor) {
    // A null monitor with a predicate that is false at once shows the loop ends as Stopped before
    // touching the monitor.
    TuiHIDEvent quiet(nullptr, Clock::now());
    EXPECT_EQ(RunHidEventPollLoop(quiet, [] { return false; }), HidEventLoopEnd::Stopped);

    TuiHIDEvent broken(std::make_unique<ClosedMonitor>(), Clock::now());
    EXPECT_EQ(RunHidEventPollLoop(broken, [] { return true; }), HidEventLoopEnd::Failed);
}

} // namespace
} // namespace qv
