// The filter-driver component's two reader threads against a scripted driver.
#include "device/uiSTDCommand.h"

#include "FakeDeviceMonitor.h"
#include "FakeFilterDriverSystem.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace qv {
namespace {

using test::FakeControlDriver;
using Bytes = std::vector<std::uint8_t>;

// The control code given to SetDeviceInitData. Reads must reach the driver with it.
constexpr std::uint32_t kReadCode = 0x222008;

// A component monitoring the fake driver, with every delivery logged.
struct ReadersFixture : ::testing::Test {
    // Ownership of the monitor moves into the component, but the raw pointer is kept so tests can
    // push device changes. The pointer is valid only while Command lives.
    ReadersFixture() {
        Monitor = new test::FakeDeviceMonitor;
        Command = std::make_unique<TuiSTDCommand>(
            TSTDCommandParts{System, {}, "/opt/quorvane", std::unique_ptr<DeviceMonitor>(Monitor),
                             TuiSTDCommand::TClock::time_point{}});
        // Data and the calling thread are recorded under Lock, and the notify wakes WaitDelivered.
        Command->SetOnDataReceived([this](std::span<const std::uint8_t> data) {
            std::lock_guard guard(Lock);
            Delivered.emplace_back(data.begin(), data.end());
            Threads.push_back(std::this_thread::get_id());
            Changed.notify_all();
        });
    }
    // The device data must be set before monitoring starts. inLength and outLength become the
    // driver read sizes.
    void Start(std::uint32_t inLength = 8, std::uint32_t outLength = 16) {
        Command->SetDeviceInitData(Bytes{1}, 0x10, kReadCode, inLength, outLength);
        Command->StartMonitorDevice();
    }
    // Waits at most ten seconds and returns false on timeout, so a broken reader fails the test
    // instead of hanging it.
    bool WaitDelivered(std::size_t count) {
        std::unique_lock lock(Lock);
        return Changed.wait_for(lock, std::chrono::seconds(10),
                                [&] { return Delivered.size() >= count; });
    }
    // True once exactly one read sits unanswered in the driver.
    bool WaitReadPending() {
        return Driver().WaitFor([](FakeControlDriver& d) { return d.Outstanding == 1; });
    }
    FakeControlDriver& Driver() { return *System.Driver; }

    test::FakeFilterDriverSystem System;
    test::FakeDeviceMonitor* Monitor = nullptr;
    std::unique_ptr<TuiSTDCommand> Command;
    std::mutex Lock;
    std::condition_variable Changed;
    std::vector<Bytes> Delivered;
    std::vector<std::thread::id> Threads;
};

TEST_F(ReadersFixture, TakeTurnsWithOneReadOutstandingAndDeliverInOrder) {
    constexpr int kReads = 200;
    // Each answer carries its index as two bytes, low then high, so the delivery order can be
    // checked.
    for (int i = 0; i < kReads; ++i)
        Driver().PushAnswer({0, Bytes{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8)}});
    Start(8, 16);
    ASSERT_TRUE(WaitDelivered(kReads));
    ASSERT_TRUE(WaitReadPending()) << "the next read waits in the driver";
    Command->StopMonitorDevice();

    for (int i = 0; i < kReads; ++i)
        EXPECT_EQ(Delivered[i], (Bytes{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8)}))
            << i;
    // Two reader threads exist, yet the driver never saw more than one read at a time.
    EXPECT_EQ(Driver().MostOutstanding, 1);
    // Turns alternate: each read's data comes from the other thread than the last.
    for (int i = 1; i < kReads; ++i)
        EXPECT_NE(Threads[i], Threads[i - 1]) << i;
    EXPECT_NE(Threads[0], std::this_thread::get_id()) << "delivered on a reader thread";
    EXPECT_EQ(Driver().ReadCodes.front(), kReadCode);
    EXPECT_EQ(Driver().ReadInSizes.front(), 8u);
    EXPECT_EQ(Driver().ReadOutSizes.front(), 16u);
}

// Only one answer is queued, so the second read stays pending. The callback sees it only if the
// other thread issues its read before this delivery returns; otherwise WaitFor times out and
// sawNextRead is false.
TEST_F(ReadersFixture, TheNextReadIsIssuedWhileDataIsHandedOn) {
    std::mutex gate;
    std::condition_variable handedOn;
    std::optional<bool> sawNextRead;
    Command->SetOnDataReceived([&](std::span<const std::uint8_t>) {
        // The other thread's read reaches the driver while this one delivers.
        const bool seen =
            Driver().WaitFor([](FakeControlDriver& d) { return d.ReadsIssued >= 2; });
        std::lock_guard guard(gate);
        sawNextRead = seen;
        handedOn.notify_all();
    });
    Driver().PushAnswer({0, Bytes{1}});
    Start();
    {
        std::unique_lock lock(gate);
        ASSERT_TRUE(handedOn.wait_for(lock, std::chrono::seconds(10),
                                      [&] { return sawNextRead.has_value(); }));
        EXPECT_TRUE(*sawNextRead);
    }
    Command->StopMonitorDevice();
}

// The first delivery is held until the releaser sees the stop cancel a pending read. The second
// answer is then waiting for its turn while the stop runs, and it must still be delivered.
TEST_F(ReadersFixture, StoppingStillHandsOnWhatWasRead) {
    std::mutex gate;
    std::condition_variable released;
    bool inside = false;
    bool release = false;
    Command->SetOnDataReceived([&](std::span<const std::uint8_t> data) {
        std::unique_lock lock(gate);
        Delivered.emplace_back(data.begin(), data.end());
        inside = true;
        released.notify_all();
        released.wait(lock, [&] { return release; });
    });
    // Both reads answered before the first delivery ends: the second waits
    // its delivery turn while the stop comes.
    Driver().PushAnswer({0, Bytes{1}});
    Driver().PushAnswer({0, Bytes{2}});
    Start();
    {
        std::unique_lock lock(gate);
        ASSERT_TRUE(released.wait_for(lock, std::chrono::seconds(10), [&] { return inside; }));
    }
    ASSERT_TRUE(Driver().WaitFor(
        [](FakeControlDriver& d) { return d.ReadsIssued == 2 && d.AnswersLeft() == 0; }));
    std::thread releaser([&] {
        EXPECT_TRUE(Driver().WaitFor([](FakeControlDriver& d) { return d.Cancelled == 1; }));
        std::lock_guard guard(gate);
        release = true;
        released.notify_all();
    });
    Command->StopMonitorDevice();
    releaser.join();
    EXPECT_EQ(Delivered, (std::vector<Bytes>{Bytes{1}, Bytes{2}}));
}

// Requested lengths of 50000 are cut to 10241 for both buffers, and a 20000-byte answer is cut to
// the same size.
TEST_F(ReadersFixture, ReportLengthsAreCutToTheBuffers) {
    Driver().PushAnswer({0, Bytes(20000, 7)});
    Start(50000, 50000);
    ASSERT_TRUE(WaitDelivered(1));
    Command->StopMonitorDevice();
    EXPECT_EQ(Driver().ReadInSizes.front(), 10241u);
    EXPECT_EQ(Driver().ReadOutSizes.front(), 10241u);
    EXPECT_EQ(Delivered.front().size(), 10241u);
}

// An empty answer delivers nothing, but the turn passes and the next read's {5} still arrives.
TEST_F(ReadersFixture, EmptyAnswersPassTheTurnWithoutDelivery) {
    Driver().PushAnswer({0, {}});
    Driver().PushAnswer({0, Bytes{5}});
    Start();
    ASSERT_TRUE(WaitDelivered(1));
    Command->StopMonitorDevice();
    EXPECT_EQ(Delivered, std::vector<Bytes>{Bytes{5}});
}

class ReaderErrors : public ReadersFixture, public ::testing::WithParamInterface<std::uint32_t> {};

// The second read fails with the parameter code, which ends that thread. The third answer stays
// queued because no further read is issued. Stop must still return.
TEST_P(ReaderErrors, EndTheirThreadAndTheOtherWaitsForATurn) {
    Driver().PushAnswer({0, Bytes{1}});
    Driver().PushAnswer({GetParam(), {}});
    Driver().PushAnswer({0, Bytes{3}}); // never asked for
    Start();
    ASSERT_TRUE(WaitDelivered(1));
    ASSERT_TRUE(Driver().WaitFor([](FakeControlDriver& d) { return d.AnswersLeft() == 1; }));
    EXPECT_TRUE(Command->Active()) << "monitoring stays flagged";
    Command->StopMonitorDevice();
    EXPECT_EQ(Driver().ReadsIssued, 2);
    EXPECT_EQ(Delivered, std::vector<Bytes>{Bytes{1}});
}

INSTANTIATE_TEST_SUITE_P(Codes, ReaderErrors,
                         ::testing::Values(995u /* aborted */, 1167u /* device gone */,
                                           31u /* any other failure */));

// Stopping cancels the one pending read, closes every driver handle and clears Active. No data was
// answered, so nothing was delivered.
TEST_F(ReadersFixture, StopEndsBothThreadsAndCancelsThePendingRead) {
    Start();
    ASSERT_TRUE(WaitReadPending());
    Command->StopMonitorDevice();
    EXPECT_FALSE(Command->Active());
    EXPECT_EQ(Driver().Outstanding, 0);
    EXPECT_EQ(Driver().Cancelled, 1);
    EXPECT_EQ(Driver().LiveHandles, 0);
    EXPECT_TRUE(Delivered.empty());
}

// A removal dispatched at 10 s cancels the pending read but leaves Active set. A dispatch 1.5 s
// later starts reading again on a new handle.
TEST_F(ReadersFixture, RemovalStopsTheReadersAndTheTimerStartsThemAgain) {
    using namespace std::chrono_literals;
    const auto t0 = TuiSTDCommand::TClock::time_point{};
    Start();
    ASSERT_TRUE(WaitReadPending());
    Monitor->Push({DeviceChangeKind::Removal, "/dev/hidraw1"});
    Command->Dispatch(t0 + 10s);
    ASSERT_TRUE(Driver().WaitFor([](FakeControlDriver& d) { return d.Outstanding == 0; }));
    EXPECT_EQ(Driver().Cancelled, 1);
    EXPECT_TRUE(Command->Active());

    Command->Dispatch(t0 + 11500ms);
    ASSERT_TRUE(WaitReadPending()) << "monitoring runs again on a new handle";
    Driver().PushAnswer({0, Bytes{8}});
    ASSERT_TRUE(WaitDelivered(1));
    EXPECT_EQ(Delivered.front(), Bytes{8});
}

// Destroying the component must cancel the pending read and close its handles. If it did not,
// reset would block or leave a handle open.
TEST_F(ReadersFixture, DestructionWhileAReadIsPendingNeitherHangsNorLeaks) {
    Start();
    ASSERT_TRUE(WaitReadPending());
    Command.reset();
    EXPECT_EQ(Driver().Outstanding, 0);
    EXPECT_EQ(Driver().LiveHandles, 0);
}

// One thread is held inside the callback while the other waits on a pending read. Destruction must
// cancel that read, and the releaser's wait on Cancelled checks this before the callback is let
// go.
TEST_F(ReadersFixture, DestructionWhileDataIsHandedOn) {
    std::mutex gate;
    std::condition_variable released;
    bool inside = false;
    bool release = false;
    Command->SetOnDataReceived([&](std::span<const std::uint8_t>) {
        std::unique_lock lock(gate);
        inside = true;
        released.notify_all();
        released.wait(lock, [&] { return release; });
    });
    Driver().PushAnswer({0, Bytes{1}});
    Start();
    {
        std::unique_lock lock(gate);
        ASSERT_TRUE(released.wait_for(lock, std::chrono::seconds(10), [&] { return inside; }));
    }
    ASSERT_TRUE(WaitReadPending());
    // Released once destruction has cancelled the other thread's read.
    std::thread releaser([&] {
        EXPECT_TRUE(Driver().WaitFor([](FakeControlDriver& d) { return d.Cancelled == 1; }));
        std::lock_guard guard(gate);
        release = true;
        released.notify_all();
    });
    Command.reset();
    releaser.join();
    EXPECT_EQ(Driver().LiveHandles, 0);
}

} // namespace
} // namespace qv
