// The companion messages as real window messages between two endpoints of
// this process.
#include "platform/windows/WindowMessageBus.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

// Before any window serves the monitor endpoint, Running is false and Send returns NoReceiver at
// once rather than waiting out the 100 ms.
TEST(WindowMessageBus, DeliversAcceptedMessagesToTheServedWindow) {
    const auto monitor = CreateWindowMessageCompanionBus();
    const auto sender = CreateWindowMessageCompanionBus();
    EXPECT_FALSE(sender->Running(TCompanionEndpoint::Monitor));
    EXPECT_EQ(sender->Send(TCompanionEndpoint::Monitor, {kMsgProfileActivated, 1, 0},
                           std::chrono::milliseconds(100)),
              TDelivery::NoReceiver);

    std::vector<TCompanionMessage> received;
    // The first Serve claims the endpoint for this bus's window, and the handler only records what
    // arrives.
    ASSERT_TRUE(monitor->Serve(TCompanionEndpoint::Monitor,
                               [&](const TCompanionMessage& m, TCompanionAnswer) { received.push_back(m); }));
    // A second bus cannot serve an endpoint that another bus of the same process already serves,
    // yet it sees that one as running.
    EXPECT_FALSE(sender->Serve(TCompanionEndpoint::Monitor, [](const TCompanionMessage&, TCompanionAnswer) {}));
    EXPECT_TRUE(sender->Running(TCompanionEndpoint::Monitor));
    EXPECT_FALSE(sender->Running(TCompanionEndpoint::Configuration));

    // Delivered means the served window took the message within the timeout.
    EXPECT_EQ(sender->Send(TCompanionEndpoint::Monitor, {kMsgProfileActivated, 1, 1},
                           std::chrono::milliseconds(1000)),
              TDelivery::Delivered);
    EXPECT_EQ(sender->Send(TCompanionEndpoint::Monitor, {kMsgLanguageChanged, 3, 0},
                           std::chrono::milliseconds(1000)),
              TDelivery::Delivered);
    // A message the monitor does not take goes to the default procedure.
    sender->Send(TCompanionEndpoint::Monitor, {kMsgSelectProfile, 0, 0},
                 std::chrono::milliseconds(1000));
    // Only the two accepted messages reach the handler, in sending order; the refused one leaves
    // no entry, and its Send result is not checked.
    EXPECT_EQ(received, (std::vector<TCompanionMessage>{{kMsgProfileActivated, 1, 1},
                                                        {kMsgLanguageChanged, 3, 0}}));
}

} // namespace
} // namespace qv
