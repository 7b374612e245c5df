/*
 * Tests the reader threads that TuiHIDData starts on each selected interface. Each input report
 * goes to the data handler with the report ID split off, and to the parsed handler as one button
 * value. By default the reader posts that delivery as a job to the main thread and waits for it to
 * run before reading on; SetFastOnData(true) runs the handlers without posting. An empty pushed
 * report unplugs the device in the fake, and the reader then ends and reports the loss from its
 * own thread. ButtonDataFromUsages compares the previous and current usage lists to build the
 * button value.
 */
#include "device/uiHidDeviceReadThread.h"

#include "FakeHidPlatform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace qv {
namespace {

using namespace std::chrono_literals;
using test::FakeHidPlatform;

constexpr auto kPatience = 5s;
const std::string kId = "HID\\VID_3F0E&PID_0A51&MI_00&Col01";

// Jobs that the component hands to the "main thread", run when the test says.
class MainThreadQueue {
public:
    // Jobs are stored under the lock, and waiters are woken after the lock is released.
    TPostToMainThread Poster() {
        return [this](std::function<void()> job) {
            {
                std::lock_guard lock(lock_);
                jobs_.push_back(std::move(job));
            }
            changed_.notify_all();
        };
    }
    bool WaitForJobs(std::size_t count) {
        std::unique_lock lock(lock_);
        return changed_.wait_for(lock, kPatience, [&] { return jobs_.size() >= count; });
    }
    std::size_t Size() {
        std::lock_guard lock(lock_);
        return jobs_.size();
    }
    // The job runs outside the lock, so a reader posting its next job while this one runs is not
    // blocked.
    void RunOne() {
        std::function<void()> job;
        {
            std::lock_guard lock(lock_);
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
};

// What the handlers saw, from whichever thread.
struct Seen {
    std::mutex Lock;
    std::condition_variable Changed;
    std::vector<std::uint32_t> Buttons;
    std::vector<std::vector<std::uint8_t>> Data;
    std::vector<std::string> Lost;
    std::vector<std::thread::id> Threads;

    // Every handler call also records the thread it ran on, which the tests compare with the test
    // thread.
    template <typename F> void Add(F&& f) {
        {
            std::lock_guard lock(Lock);
            f();
            Threads.push_back(std::this_thread::get_id());
        }
        Changed.notify_all();
    }
    bool WaitFor(const std::function<bool()>& done) {
        std::unique_lock lock(Lock);
        return Changed.wait_for(lock, kPatience, done);
    }
};

class ReaderTest : public ::testing::Test {
protected:
    ReaderTest() {
        platform_.Interfaces = {{"mouse", {kId, "HID_DEVICE"}, HidCaps{0xFFA0, 0x0001, 5, 0, 0}}};
    }
    void Watch(TuiHIDData& hid) {
        hid.SetOnData([this](const std::string& id, const std::string& path, std::uint8_t reportId,
                             std::span<const std::uint8_t> data) {
            seen_.Add([&] {
                EXPECT_EQ(id, kId);
                EXPECT_EQ(path, "mouse");
                // The data handler gets the bytes after the report ID, so the ID is put back in
                // front and each report compares whole.
                std::vector<std::uint8_t> bytes{reportId};
                bytes.insert(bytes.end(), data.begin(), data.end());
                seen_.Data.push_back(bytes);
            });
        });
        hid.SetOnParsedData(
            [this](const std::string&, const std::string&, std::uint8_t, std::uint32_t buttons) {
                seen_.Add([&] { seen_.Buttons.push_back(buttons); });
            });
        hid.SetOnDeviceNotConnected([this](const std::string& id, const std::string& path) {
            seen_.Add([&] { seen_.Lost.push_back(id + " " + path); });
        });
    }
    void Push(std::vector<std::uint8_t> report) {
        platform_.Inputs["mouse"].Push(std::move(report));
    }

    FakeHidPlatform platform_;
    MainThreadQueue main_;
    Seen seen_;
};

TEST_F(ReaderTest, DeliversOnTheMainThreadAndWaitsForEachDelivery) {
    TuiHIDData hid(platform_, {}, main_.Poster());
    Watch(hid);
    hid.HidFindAndReadDevice(kMouseUsageAndPage, "");
    Push({1, 0x01, 0x10, 0x20, 0x30});
    Push({1, 0x00, 0x00, 0x00, 0x00});
    ASSERT_TRUE(main_.WaitForJobs(1));
    // The pause gives the reader time to post the second report if it were not waiting.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(main_.Size(), 1u); // the reader waits until the first is delivered
    main_.RunOne();
    ASSERT_TRUE(main_.WaitForJobs(1));
    main_.RunOne();
    hid.HidStopRead();

    const std::vector<std::vector<std::uint8_t>> expected{{1, 0x01, 0x10, 0x20, 0x30},
                                                          {1, 0x00, 0x00, 0x00, 0x00}};
    EXPECT_EQ(seen_.Data, expected);
    // Pressing button 1 gives 1 << 16, and releasing it gives 1.
    EXPECT_EQ(seen_.Buttons, (std::vector<std::uint32_t>{1u << 16, 1u}));
    for (std::thread::id thread : seen_.Threads)
        EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST_F(ReaderTest, StoppingGivesUpADeliveryThatNeverRan) {
    TuiHIDData hid(platform_, {}, main_.Poster());
    Watch(hid);
    hid.HidFindAndReadDevice(kMouseUsageAndPage, "");
    Push({1, 0x01, 0, 0, 0});
    ASSERT_TRUE(main_.WaitForJobs(1));
    hid.HidStopRead(); // must not wait for the main thread that is calling it
    main_.RunOne();    // the late job finds its reader gone and does nothing
    EXPECT_TRUE(seen_.Data.empty());
}

TEST_F(ReaderTest, DestructionStopsAndJoinsRunningReaders) {
    platform_.Interfaces.push_back({"idle", {"HID_DEVICE"}, HidCaps{0xFFA0, 0x0001, 0, 0, 64}});
    {
        TuiHIDData hid(platform_, {}, main_.Poster());
        hid.HidFindAndReadDevice(kMouseUsageAndPage, "");
        // Starting again while readers run. The destructor must still stop and join every reader,
        // and the test passes once the scope is left without hanging.
        hid.HidFindAndReadDevice(kMouseUsageAndPage, "");
        EXPECT_EQ(platform_.Opened.size(), 4u);
    }
    SUCCEED();
}

TEST_F(ReaderTest, AnUnpluggedDeviceEndsItsReaderAndIsReportedThere) {
    TuiHIDData hid(platform_, {}, main_.Poster());
    Watch(hid);
    hid.HidFindAndReadDevice(kMouseUsageAndPage, "");
    // An empty report unplugs the device in the fake.
    Push({});
    ASSERT_TRUE(seen_.WaitFor([&] { return !seen_.Lost.empty(); }));
    EXPECT_EQ(seen_.Lost, std::vector<std::string>{kId + " mouse"});
    EXPECT_NE(seen_.Threads[0], std::this_thread::get_id());
    // The loss was reported on the reader thread, and nothing was posted to the main thread.
    EXPECT_EQ(main_.Size(), 0u);
    // A new start clears the ended reader and opens the device again.
    hid.HidFindAndReadDevice(kMouseUsageAndPage, "");
    EXPECT_EQ(platform_.Opened.size(), 2u);
}

struct ButtonCase {
    const char* Name;
    std::vector<std::uint8_t> ButtonBytes; // one report each
    std::vector<std::uint32_t> Expected;
};

class ParsedData : public ReaderTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ParsedData, ReportsPressesHighAndReleasesLow) {
    const ButtonCase& c = GetParam();
    TuiHIDData hid(platform_, {}, main_.Poster());
    hid.SetFastOnData(true);
    Watch(hid);
    hid.HidFindAndReadDevice(kMouseUsageAndPage, "");
    for (std::uint8_t buttons : c.ButtonBytes)
        Push({1, buttons, 0, 0, 0});
    ASSERT_TRUE(seen_.WaitFor([&] { return seen_.Buttons.size() == c.Expected.size(); }));
    hid.HidStopRead();
    EXPECT_EQ(seen_.Buttons, c.Expected);
    EXPECT_EQ(main_.Size(), 0u); // FastOnData: nothing went to the main thread
}

// Each report yields one value: a newly pressed button in the high 16 bits, a released one in the
// low 16 bits, or zero when nothing changed. Bit n of the button byte is button n + 1, so 0x04 is
// button 3. When 3 is released and 1 pressed in the same report, only the release, 3, comes out,
// and releasing 1 and 2 together gives 1.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ParsedData,
    ::testing::Values(ButtonCase{"PressThenRelease", {0x01, 0x00}, {1u << 16, 1u}},
                      ButtonCase{"NoChange", {0x00, 0x02, 0x02}, {0, 2u << 16, 0}},
                      ButtonCase{"ReleaseAndPressTogether", {0x04, 0x01}, {3u << 16, 3u}},
                      ButtonCase{
                          "SecondPressWhileHeld", {0x01, 0x03, 0x00}, {1u << 16, 2u << 16, 1u}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ButtonDataFromUsages, ClampsLongListsToTheCapacity) {
    std::array<std::uint16_t, kUsageListCapacity> previous{};
    std::array<std::uint16_t, kUsageListCapacity> current{};
    // A usage in the last slot still counts, with 150 usages cut to kUsageListCapacity. Each call
    // copies current into previous, so the next call with an empty list reports 7 as released, and
    // a count of 0 gives 0.
    current[kUsageListCapacity - 1] = 7;
    EXPECT_EQ(ButtonDataFromUsages(previous, current, 150), 7u << 16);
    EXPECT_EQ(previous, current);
    EXPECT_EQ(ButtonDataFromUsages(previous, {}, 150), 7u);
    EXPECT_EQ(ButtonDataFromUsages(previous, {}, 0), 0u);
}

TEST_F(ReaderTest, ALongUsageListIsCut) {
    // The device reports more usages than the list holds, yet the reader still finds button 8,
    // from bit 0x80.
    platform_.Interfaces[0].MaxUsages = 250;
    TuiHIDData hid(platform_, {});
    hid.SetFastOnData(true);
    Watch(hid);
    hid.HidFindAndReadDevice(kMouseUsageAndPage, "");
    Push({1, 0x80, 0, 0, 0});
    ASSERT_TRUE(seen_.WaitFor([&] { return !seen_.Buttons.empty(); }));
    hid.HidStopRead();
    EXPECT_EQ(seen_.Buttons[0], 8u << 16);
}

} // namespace
} // namespace qv
