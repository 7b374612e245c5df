/*
 * Tests the worker-thread helpers. TThreadJobSlot copies a caller's bytes into a pending job and
 * starts a worker to run it. TuiThread::ThreadCallFunction does the same on real threads, and
 * TWorkerThreads starts and joins threads. The HeldWorkers fixture gives the slot a starter that
 * only stores each worker, so a test decides when workers run and can show that a later job
 * replaces one no worker has taken yet. The real-thread tests share state with workers through
 * shared_ptr, because a worker may still run after the test body ends.
 */
#include "device/uiThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace qv {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// A slot whose workers wait until the test runs them, in the order it likes.
struct HeldWorkers : ::testing::Test {
    // Stores the worker instead of running it and reports success, so no thread is created.
    TThreadJobSlot Slot{[this](std::function<void()> work) {
        Held.push_back(std::move(work));
        return true;
    }};
    std::vector<std::function<void()>> Held;
    std::vector<std::pair<std::string, Bytes>> Calls;

    // Returns a callback that records its name and a copy of the bytes it receives.
    TThreadCallFunction Recorder(std::string name) {
        return [this, name](std::span<const std::uint8_t> buffer) {
            Calls.emplace_back(name, Bytes(buffer.begin(), buffer.end()));
        };
    }
    void RunHeld() {
        for (auto& work : Held)
            work();
    }
};

// A zero size or a null buffer is rejected before any worker is started.
TEST_F(HeldWorkers, NothingToCopyStartsNoWorker) {
    const std::uint8_t byte = 7;
    EXPECT_FALSE(Slot.Post(Recorder("empty"), &byte, 0));
    EXPECT_FALSE(Slot.Post(Recorder("no buffer"), nullptr, 4));
    EXPECT_TRUE(Held.empty());
    EXPECT_TRUE(Calls.empty());
}

// Both posts start a worker, but only one job is pending at a time, so the second post replaces
// the first job.
TEST_F(HeldWorkers, LaterCallReplacesAJobNoWorkerHasTaken) {
    const Bytes first{1, 2, 3};
    const Bytes second{9, 8};
    ASSERT_TRUE(Slot.Post(Recorder("first"), first.data(), 3));
    ASSERT_TRUE(Slot.Post(Recorder("second"), second.data(), 2));
    ASSERT_EQ(Held.size(), 2u);
    RunHeld();
    // Each worker takes the slot's job; the second finds it gone, so the
    // replacing job runs exactly once and the replaced one never.
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0], (std::pair<std::string, Bytes>{"second", second}));
}

// Once a worker has taken a job, a later post does not affect it; each job runs with its own
// bytes.
TEST_F(HeldWorkers, JobTakenBeforeTheNextCallStillRuns) {
    const Bytes first{1};
    const Bytes second{2};
    ASSERT_TRUE(Slot.Post(Recorder("first"), first.data(), 1));
    Held[0]();
    ASSERT_TRUE(Slot.Post(Recorder("second"), second.data(), 1));
    Held[1]();
    EXPECT_EQ(Calls,
              (std::vector<std::pair<std::string, Bytes>>{{"first", first}, {"second", second}}));
}

// The slot passes on the starter's false.
TEST_F(HeldWorkers, FailedStartReportsFalse) {
    TThreadJobSlot refusing([](std::function<void()>) { return false; });
    const std::uint8_t byte = 1;
    EXPECT_FALSE(refusing.Post(Recorder("refused"), &byte, 1));
}

// The caller overwrites and frees its buffer before the gate lets the worker read. The bytes still
// match the originals, so the copy was made during the call.
TEST(TuiThread, CallbackGetsAnEqualCopyThatOutlivesTheCallersBuffer) {
    const Bytes expected{0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0};
    auto buffer = std::make_unique<Bytes>(expected);
    std::promise<void> callerDone;
    // Shared with the worker, which may still hold it after the test ends.
    auto seen = std::make_shared<std::promise<Bytes>>();
    auto result = seen->get_future();
    std::shared_future<void> gate = callerDone.get_future().share();

    ASSERT_TRUE(TuiThread::ThreadCallFunction(
        [seen, gate](std::span<const std::uint8_t> copy) {
            gate.wait(); // read the copy only after the caller's buffer is gone
            seen->set_value(Bytes(copy.begin(), copy.end()));
        },
        buffer->data(), static_cast<std::uint32_t>(buffer->size())));
    std::fill(buffer->begin(), buffer->end(), 0xEE);
    buffer.reset();
    callerDone.set_value();

    ASSERT_EQ(result.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(result.get(), expected);
}

// Size zero is refused. The 20 ms pause gives a started worker time to run before the test checks
// that none did.
TEST(TuiThread, SizeZeroRunsNothing) {
    std::atomic<bool> called{false};
    const std::uint8_t byte = 1;
    EXPECT_FALSE(TuiThread::ThreadCallFunction([&](auto) { called = true; }, &byte, 0));
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(called);
}

// Four threads post 50 calls each at the same time. Jobs can be replaced before they run, so only
// an upper bound on runs holds, but every run must see exactly its own bytes and length.
TEST(TuiThread, CallsFromManyThreadsEachRunAtMostOnceWithTheirOwnBytes) {
    constexpr int kThreads = 4;
    constexpr int kCallsEach = 50;
    // Shared with the workers: one that took an earlier job may still be
    // finishing it when the test ends.
    struct Counts {
        std::atomic<int> Runs{0};
        std::atomic<int> Torn{0};
    };
    auto counts = std::make_shared<Counts>();
    std::vector<std::thread> callers;
    for (int t = 0; t < kThreads; ++t) {
        callers.emplace_back([&, t] {
            for (int i = 0; i < kCallsEach; ++i) {
                // Each job's bytes all carry its own tag, and so must its copy.
                const auto tag = static_cast<std::uint8_t>(t * kCallsEach + i);
                // Lengths differ per thread, from 16 to 19, so a mixed-up copy also shows up as a
                // size mismatch.
                const Bytes buffer(16 + t, tag);
                TuiThread::ThreadCallFunction(
                    [counts, tag, size = buffer.size()](std::span<const std::uint8_t> copy) {
                        if (copy.size() != size ||
                            std::any_of(copy.begin(), copy.end(), [&](auto b) { return b != tag; }))
                            ++counts->Torn;
                        ++counts->Runs;
                    },
                    buffer.data(), static_cast<std::uint32_t>(buffer.size()));
            }
        });
    }
    for (auto& caller : callers)
        caller.join();
    // The last job always runs.
    auto last = std::make_shared<std::promise<void>>();
    auto lastRan = last->get_future();
    const std::uint8_t byte = 0;
    ASSERT_TRUE(TuiThread::ThreadCallFunction([last](auto) { last->set_value(); }, &byte, 1));
    ASSERT_EQ(lastRan.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(counts->Torn, 0);
    EXPECT_LE(counts->Runs, kThreads * kCallsEach);
}

// Destroying the pool waits for the running worker, so finished is set by the time the scope
// closes.
TEST(TWorkerThreads, DestructionJoinsWorkStillRunning) {
    std::atomic<bool> finished{false};
    {
        TWorkerThreads workers;
        ASSERT_TRUE(workers.Start([&] {
            std::this_thread::sleep_for(50ms);
            finished = true;
        }));
    }
    EXPECT_TRUE(finished);
}

// Twenty short jobs are started one after another. JoinAll waits for every one of them, so all 20
// increments are seen.
TEST(TWorkerThreads, FinishedWorkersAreJoinedAsNewOnesStart) {
    TWorkerThreads workers;
    std::atomic<int> done{0};
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(workers.Start([&] { ++done; }));
    workers.JoinAll();
    EXPECT_EQ(done, 20);
}

} // namespace
} // namespace qv
