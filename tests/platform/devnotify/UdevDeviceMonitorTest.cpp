/*
 * Checks the Linux side of watching for device changes: which netlink source a monitor listens to,
 * which uevents count as hidraw arrivals or removals, that draining a quiet monitor returns at
 * once, and the three outcomes of waiting for a descriptor to become readable.
 */
#include "platform/linux/UdevDeviceMonitor.h"
#include "platform/devnotify/ReadableWait.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace qv {
namespace {

using namespace std::chrono_literals;

TEST(UdevMonitorSource, UdevWhileItsDaemonRunsElseKernel) {
    test::TempDir dir;
    // With no file at the given path the kernel source is chosen; only the file's existence
    // matters, since the file written next is empty.
    EXPECT_STREQ(UdevMonitorSource(dir / "control"), "kernel");
    test::WriteFileBytes(dir / "control", {});
    EXPECT_STREQ(UdevMonitorSource(dir / "control"), "udev");
}

TEST(ClassifyDeviceEvent, OnlyHidrawArrivalsAndRemovalsCount) {
    struct Case {
        const char* Subsystem;
        const char* Action;
        std::optional<DeviceChangeKind> Expected;
    };
    // Both fields must match exactly: only "hidraw" in lower case, and only "add" or "remove",
    // give a change; every other subsystem, action or empty string gives nullopt.
    const Case cases[] = {
        {"hidraw", "add", DeviceChangeKind::Arrival},
        {"hidraw", "remove", DeviceChangeKind::Removal},
        {"hidraw", "change", std::nullopt},
        {"hidraw", "bind", std::nullopt},
        {"hidraw", "", std::nullopt},
        {"hid", "add", std::nullopt},
        {"usb", "remove", std::nullopt},
        {"input", "add", std::nullopt},
        {"", "add", std::nullopt},
        {"HIDRAW", "add", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyDeviceEvent(c.Subsystem, c.Action), c.Expected)
            << c.Subsystem << " " << c.Action;
}

TEST(UdevDeviceMonitor, QuietMonitorNeverBlocks) {
    for (const char* source : {"kernel", "udev"}) {
        auto monitor = UdevDeviceMonitor::Open(source);
        // Open returns null where no netlink socket can be made, as in some sandboxes, so the test
        // is skipped rather than failed.
        if (!monitor)
            GTEST_SKIP() << "no netlink monitor in this environment";
        EXPECT_GE(monitor->Fd(), 0);
        // Events of other machines' devices may come; none may block.
        const auto start = std::chrono::steady_clock::now();
        // Passes only if reading with nothing pending returns instead of waiting for the next
        // event; one second is the bound.
        monitor->ReadPendingChanges();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << source;
    }
}

TEST(WaitUntilReadable, ReadableTimedOutAndFailed) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // The pipe is still empty, so the 10 ms limit runs out.
    EXPECT_EQ(WaitUntilReadable(ends[0], 10ms), WaitResult::TimedOut);
    EXPECT_EQ(WaitUntilReadable(-1, 0ms), WaitResult::TimedOut) << "no descriptor: only the time";
    const char byte = 1;
    ASSERT_EQ(::write(ends[1], &byte, 1), 1);
    // The byte written above is never read, so the read end stays readable for this call and the
    // next; nullopt means no limit.
    EXPECT_EQ(WaitUntilReadable(ends[0], std::nullopt), WaitResult::Readable);
    EXPECT_EQ(WaitUntilReadable(ends[0], -5ms), WaitResult::Readable) << "a past timeout is 0";
    ::close(ends[1]);
    ::close(ends[0]);
    // A descriptor number far beyond any the test opened makes the wait itself fail, not time out.
    EXPECT_EQ(WaitUntilReadable(1'000'000, 0ms), WaitResult::Failed);
}

} // namespace
} // namespace qv
