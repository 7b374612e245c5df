// The window's link to the monitor over the companion bus.
#include "app/BusCompanionLink.h"

#include "FakeCompanionBus.h"
#include "app/CompanionContract.h"
#include "platform/instance/InstanceLock.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using test::FakeCompanionBus;

TEST(BusCompanionLink, MessagesGoToTheMonitorWithTheShortTimeout) {
    FakeCompanionBus bus;
    TBusCompanionLink link(bus);
    const TCompanionMessage message{kMsgProfileActivated, kReportRateChanged, 1};
    link.Send(message); // nobody there: nothing happens
    bus.Others.insert(TCompanionEndpoint::Monitor);
    bus.Answer = TDelivery::NoAnswer;
    link.Send(message); // a monitor that hangs: the link gives up quietly
    const FakeCompanionBus::Sent expected{TCompanionEndpoint::Monitor, message,
                                          kMonitorAnswerTimeout};
    EXPECT_EQ(bus.Messages, (std::vector<FakeCompanionBus::Sent>{expected, expected}));
    EXPECT_LE(kMonitorAnswerTimeout, std::chrono::milliseconds(500));
}

TEST(BusCompanionLink, ShowingStartsTheMonitorOnlyWhenNoneRuns) {
    FakeCompanionBus bus;
    TBusCompanionLink link(bus);
    link.ShowMonitor("/opt/quorvane");
    ASSERT_EQ(bus.Started.size(), 1u);
#ifdef _WIN32
    const char* const monitor = "QXMon.exe";
#else
    const char* const monitor = "quorvane-monitor";
#endif
    EXPECT_EQ(bus.Started[0], std::filesystem::path("/opt/quorvane") / monitor);

    bus.Others.insert(TCompanionEndpoint::Monitor);
    link.ShowMonitor("/opt/quorvane");
    EXPECT_EQ(bus.Started.size(), 1u);
    EXPECT_TRUE(bus.Messages.empty());
}

// Without a session bus the monitor's guard tells that one runs, so each
// start of the window does not start another.
TEST(BusCompanionLink, AMonitorHoldingItsGuardIsNotStartedAgain) {
    FakeCompanionBus bus; // nobody on it
    TBusCompanionLink link(bus);
    {
        const InstanceLockResult monitor = TryAcquireSingleInstance(kMonitorSingleInstanceName);
        ASSERT_EQ(monitor.claim, InstanceClaim::Acquired);
        link.ShowMonitor("/opt/quorvane");
        EXPECT_TRUE(bus.Started.empty());
    }
    link.ShowMonitor("/opt/quorvane");
    EXPECT_EQ(bus.Started.size(), 1u);
}

} // namespace
} // namespace qv
