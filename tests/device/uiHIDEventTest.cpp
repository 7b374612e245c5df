/*
 * Drives TuiHIDEvent with a fake device monitor and explicit clock values. The component raises a
 * change event once, at its first dispatch, and an arrival event once, 1.5 seconds after creation.
 * Each device change from the monitor becomes an arrival or a removal, whatever its path.
 * NextTimeout tells an outside loop how long to sleep before the next Dispatch: zero before the
 * first dispatch or when a timer is overdue, rounded up otherwise, and no value once nothing is
 * pending.
 */
#include "device/uiHIDEvent.h"

#include "FakeDeviceMonitor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

using namespace std::chrono_literals;
using TimePoint = TuiHIDEvent::TClock::time_point;

const TimePoint kCreated = TimePoint{} + 1000h;

// Creates the component with a fake monitor and logs its events in order.
struct HidEventFixture : ::testing::Test {
    // Owned hands the object Monitor points to over to Events, which owns it from then on. Monitor
    // is declared before Events, so it is set before Events is built.
    HidEventFixture() : Monitor(new test::FakeDeviceMonitor), Events(Owned(), kCreated) {
        Events.OnDeviceArrival = [this](TuiHIDEvent& sender) { Note("arrival", sender); };
        Events.OnDeviceRemove = [this](TuiHIDEvent& sender) { Note("remove", sender); };
        Events.OnDeviceChange = [this](TuiHIDEvent& sender) { Note("change", sender); };
    }
    std::unique_ptr<DeviceMonitor> Owned() { return std::unique_ptr<DeviceMonitor>(Monitor); }
    void Note(const char* what, TuiHIDEvent& sender) {
        EXPECT_EQ(&sender, &Events);
        Log.push_back(what);
    }

    test::FakeDeviceMonitor* Monitor;
    TuiHIDEvent Events;
    std::vector<std::string> Log;
};

TEST_F(HidEventFixture, DevNodesChangedComesOnceAtTheFirstDispatch) {
    EXPECT_EQ(Events.NextTimeout(kCreated), 0ms);
    EXPECT_TRUE(Log.empty()) << "nothing is raised before the loop runs";
    Events.Dispatch(kCreated);
    Events.Dispatch(kCreated + 10ms);
    EXPECT_EQ(Log, std::vector<std::string>{"change"});
    // 1500 ms after creation, less the 10 ms already gone.
    EXPECT_EQ(Events.NextTimeout(kCreated + 10ms), 1490ms);
}

TEST_F(HidEventFixture, ArrivalFiresOnceAfterOneAndAHalfSecondsWithoutDevices) {
    struct Step {
        std::chrono::milliseconds At;
        std::vector<std::string> LogAfter;
        std::optional<std::chrono::milliseconds> TimeoutAfter;
    };
    // At 1500 ms the arrival fires and no timer remains, so NextTimeout has no value from then on.
    const Step steps[] = {
        {0ms, {"change"}, 1500ms},
        {1499ms, {"change"}, 1ms},
        {1500ms, {"change", "arrival"}, std::nullopt},
        {3000ms, {"change", "arrival"}, std::nullopt},
        {60000ms, {"change", "arrival"}, std::nullopt},
    };
    for (const Step& step : steps) {
        Events.Dispatch(kCreated + step.At);
        EXPECT_EQ(Log, step.LogAfter) << "at " << step.At.count() << " ms";
        EXPECT_EQ(Events.NextTimeout(kCreated + step.At), step.TimeoutAfter)
            << "at " << step.At.count() << " ms";
    }
}

TEST_F(HidEventFixture, TimeoutRoundsUpSoTheWakeUpFindsTheTimerDue) {
    Events.Dispatch(kCreated);
    const TimePoint almost = kCreated + 1499ms + 400us;
    // 0.6 ms are left, and they round up to 1 ms rather than down to 0.
    EXPECT_EQ(Events.NextTimeout(almost), 1ms);
    EXPECT_EQ(Events.NextTimeout(kCreated + 5s), 0ms) << "an overdue timer never waits";
}

TEST_F(HidEventFixture, AnyHidInterfaceRaisesArrivalOrRemoval) {
    Events.Dispatch(kCreated);
    const TDeviceChange changes[] = {
        {DeviceChangeKind::Arrival, "/dev/hidraw0"},
        {DeviceChangeKind::Arrival, "/dev/hidraw7"},
        {DeviceChangeKind::Removal, "/dev/hidraw0"},
        {DeviceChangeKind::Arrival, ""},
        {DeviceChangeKind::Removal, ""},
    };
    // An empty path still raises its event.
    for (const TDeviceChange& change : changes)
        Monitor->Push(change);
    Events.Dispatch(kCreated + 100ms);
    EXPECT_EQ(Log, (std::vector<std::string>{"change", "arrival", "arrival", "remove", "arrival",
                                             "remove"}));
}

TEST_F(HidEventFixture, EverythingDueAtOnceComesInOrder) {
    Monitor->Push({DeviceChangeKind::Removal, "/dev/hidraw2"});
    // At 2 s the start-up change comes first, then the monitor's removal, then the overdue arrival
    // timer.
    Events.Dispatch(kCreated + 2s);
    EXPECT_EQ(Log, (std::vector<std::string>{"change", "remove", "arrival"}));
}

TEST_F(HidEventFixture, HandlersMayBeLeftUnset) {
    Events.OnDeviceArrival = nullptr;
    Events.OnDeviceRemove = nullptr;
    Monitor->Push({DeviceChangeKind::Arrival, "/dev/hidraw1"});
    Monitor->Push({DeviceChangeKind::Removal, "/dev/hidraw1"});
    Events.Dispatch(kCreated + 2s);
    EXPECT_EQ(Log, std::vector<std::string>{"change"});
}

TEST(HidEventWithoutMonitor, StartUpEventsStillCome) {
    // Without a monitor there is no descriptor to poll, shown by -1, yet the start-up events still
    // come from the timers alone.
    TuiHIDEvent events(nullptr, kCreated);
    int arrivals = 0;
    int changes = 0;
    events.OnDeviceArrival = [&](TuiHIDEvent&) { ++arrivals; };
    events.OnDeviceChange = [&](TuiHIDEvent&) { ++changes; };
    EXPECT_EQ(events.Fd(), -1);
    events.Dispatch(kCreated);
    events.Dispatch(kCreated + 1500ms);
    events.Dispatch(kCreated + 3000ms);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(arrivals, 1);
}

} // namespace
} // namespace qv
