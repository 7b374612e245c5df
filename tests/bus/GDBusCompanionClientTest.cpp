// quorvanectl's GDBus client against the endpoints that the window and the
// monitor serve through QtDBus: the two sides must agree on every name, path
// and argument type. The client is called as quorvanectl calls it, with no
// event loop running on the caller's thread. Run under dbus-run-session
// (run-on-private-bus.sh).
#include "platform/linux/GDBusCompanionClient.h"
#include "BusPeer.h"
#include "OffscreenApplication.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace qv {
namespace {

using namespace std::chrono_literals;
using test::BusPeer;

constexpr auto kAnswerTime = 5s;

// AMessage as it arrives: the parameters its method does not carry are 0.
TCompanionMessage AsCarried(const TCompanionMethod& AMethod, const TCompanionMessage& AMessage) {
    TCompanionMessage carried{AMessage.Message, 0, 0};
    if (AMethod.Arguments != TCompanionArguments::None)
        carried.WParam = AMessage.WParam;
    if (AMethod.Arguments == TCompanionArguments::WParamAndLParam)
        carried.LParam = AMessage.LParam;
    return carried;
}

class GDBusCompanionClientTest : public ::testing::Test {
protected:
    void SetUp() override { test::OffscreenApplication(); }
    std::unique_ptr<CompanionClient> client_ = CreateSessionCompanionClient();
};

TEST_F(GDBusCompanionClientTest, EveryMessageArrivesWithTheParametersItCarries) {
    BusPeer peer("both endpoints");
    for (const TCompanionEndpoint endpoint :
         {TCompanionEndpoint::Monitor, TCompanionEndpoint::Configuration}) {
        EXPECT_FALSE(client_->Running(endpoint));
        ASSERT_TRUE(peer.Serve(endpoint));
        EXPECT_TRUE(client_->Running(endpoint));
    }
    std::vector<TCompanionMessage> expected;
    for (const TCompanionMethod& method : kCompanionMethods) {
        SCOPED_TRACE(method.Name);
        // The widest values each parameter can take.
        const TCompanionMessage sent{method.Message, UINT64_MAX, INT64_MIN};
        EXPECT_EQ(client_->Send(method.Endpoint, sent, kAnswerTime), TDelivery::Delivered);
        const TCompanionMessage posted{method.Message, 1, -1};
        EXPECT_TRUE(client_->Post(method.Endpoint, posted));
        expected.push_back(AsCarried(method, sent));
        expected.push_back(AsCarried(method, posted));
    }
    EXPECT_TRUE(test::WaitUntil([&] { return peer.Received().size() >= expected.size(); }));
    EXPECT_EQ(peer.Received(), expected);
}

TEST_F(GDBusCompanionClientTest, NobodyServingIsNoReceiver) {
    EXPECT_FALSE(client_->Running(TCompanionEndpoint::Configuration));
    EXPECT_EQ(
        client_->Send(TCompanionEndpoint::Configuration, {kMsgSelectProfile, 1, 0}, kAnswerTime),
        TDelivery::NoReceiver);
}

TEST_F(GDBusCompanionClientTest, AMessageTheEndpointDoesNotTakeIsNotSent) {
    BusPeer monitor("monitor");
    ASSERT_TRUE(monitor.ServeMonitor());
    EXPECT_EQ(client_->Send(TCompanionEndpoint::Monitor, {kMsgSelectProfile, 1, 0}, kAnswerTime),
              TDelivery::NoAnswer);
    EXPECT_FALSE(client_->Post(TCompanionEndpoint::Monitor, {kMsgCloseConfiguration, 0, 0}));
    EXPECT_TRUE(monitor.Received().empty());
}

TEST_F(GDBusCompanionClientTest, AReceiverThatHoldsItsAnswerIsNoAnswerAfterTheTimeOut) {
    BusPeer monitor("hanging monitor");
    ASSERT_TRUE(monitor.ServeMonitor(/*AHang=*/true));
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(client_->Send(TCompanionEndpoint::Monitor, {kMsgLanguageChanged, 1, 0}, 500ms),
              TDelivery::NoAnswer);
    const auto waited = std::chrono::steady_clock::now() - before;
    monitor.Release();
    EXPECT_GE(waited, 400ms); // the bus's timers may fire a little early
    EXPECT_LT(waited, 5s);
}

// The monitor is started detached, in its own folder.
TEST_F(GDBusCompanionClientTest, StartsAProgramInItsFolder) {
    test::TempDir folder;
    const std::filesystem::path program = folder.path() / "stand-in monitor";
    const std::filesystem::path written = folder.path() / "started in";
    test::WriteFileText(program,
                        "#!/bin/sh\npwd -P > started.tmp && mv started.tmp 'started in'\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    client_->StartProgram(program);
    ASSERT_TRUE(test::WaitUntil([&] { return std::filesystem::exists(written); }));
    std::ifstream in(written);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), std::filesystem::canonical(folder.path()).string() + "\n");
}

} // namespace
} // namespace qv
