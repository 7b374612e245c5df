// The virtual mouse as the transport finds it: two collections with their
// hardware IDs, capabilities and report descriptor, and the mouse
// collection's input reports read from another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "HostFrames.h"

namespace qv {
namespace {

using namespace std::chrono_literals;

// Checks the virtual mouse platform as the host transport would see it, each test building a fresh
// platform and opening collection handles through this helper, which expects the open to report no
// error. Enumeration, capabilities and attributes are compared against fixed tables. The
// descriptor walker turns raw short items into per-collection bit totals, which are compared with
// the report constants. Reader runs the host's blocking read loop on its own thread and shares a
// mutex-guarded report list with the test thread; CancelRead or an unplug ends the loop, and Join
// hands back the code that ended it.
std::unique_ptr<HidDevice> Open(VirtualMousePlatform& platform, const char* path) {
    HidOpenError error = HidOpenError::Other;
    auto device = platform.Open(path, error);
    EXPECT_EQ(error, HidOpenError::None);
    return device;
}

TEST(VirtualMouseDevice, ListsMouseAndVendorCollections) {
    auto platform = MakeVirtualMousePlatform("emulator");
    const auto interfaces = platform->EnumerateInterfaces();
    ASSERT_TRUE(interfaces);
    ASSERT_EQ(interfaces->size(), 2u);

    // Each entry pairs a collection path with its hardware IDs, most specific first, and with the
    // caps values checked field by field below.
    const struct {
        const char* path;
        std::vector<std::string> hardwareIds;
        HidCaps caps;
    } expected[] = {
        {kMouseCollectionPath,
         {"HID\\VID_3F0E&PID_0A51&REV_0102&MI_00&Col01", "HID\\VID_3F0E&PID_0A51&MI_00&Col01",
          "HID\\VID_3F0E&UP:0001_U:0002", "HID_DEVICE_SYSTEM_MOUSE", "HID_DEVICE_UP:0001_U:0002",
          "HID_DEVICE"},
         {0x0001, 0x0002, 5, 0, 0}},
        {kVendorCollectionPath,
         {"HID\\VID_3F0E&PID_0A51&REV_0102&MI_00&Col02", "HID\\VID_3F0E&PID_0A51&MI_00&Col02",
          "HID\\VID_3F0E&UP:FFA0_U:0001", "HID_DEVICE_UP:FFA0_U:0001", "HID_DEVICE"},
         {0xFFA0, 0x0001, 0, 0, 4096}},
    };
    // Indexing by position relies on enumeration listing the mouse collection before the vendor
    // one.
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ((*interfaces)[i].Path, expected[i].path);
        EXPECT_EQ((*interfaces)[i].HardwareIds, expected[i].hardwareIds);

        auto device = Open(*platform, expected[i].path);
        ASSERT_TRUE(device);
        const auto caps = device->Caps();
        ASSERT_TRUE(caps);
        EXPECT_EQ(caps->UsagePage, expected[i].caps.UsagePage);
        EXPECT_EQ(caps->Usage, expected[i].caps.Usage);
        EXPECT_EQ(caps->InputReportByteLength, expected[i].caps.InputReportByteLength);
        EXPECT_EQ(caps->OutputReportByteLength, expected[i].caps.OutputReportByteLength);
        EXPECT_EQ(caps->FeatureReportByteLength, expected[i].caps.FeatureReportByteLength);
        const auto attributes = device->Attributes();
        ASSERT_TRUE(attributes);
        // Both collections answer with the same vendor, product and revision, since they are two
        // collections of one device.
        EXPECT_EQ(attributes->VendorID, kVirtualMouseVendorId);
        EXPECT_EQ(attributes->ProductID, kVirtualMouseProductId);
        EXPECT_EQ(attributes->VersionNumber, kVirtualMouseRevision);
    }
    // The error starts at None so that passing requires Open to write NotFound rather than leave
    // the value alone.
    HidOpenError error = HidOpenError::None;
    EXPECT_EQ(platform->Open("virtual:quorvane-mouse/mi_00&col03", error), nullptr);
    EXPECT_EQ(error, HidOpenError::NotFound);
}

// What a report descriptor declares for one top-level collection: its usage
// and the bits of each (main item kind, report ID).
struct DeclaredCollection {
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
    // Keyed by (main item tag with its size bits masked off, report ID in force); the value is the
    // total of Report Size × Report Count over every such item.
    std::map<std::pair<int, int>, std::size_t> bits;
};

// Walks the short items of a descriptor; enough to check our own.
std::vector<DeclaredCollection> Walk(std::span<const std::uint8_t> descriptor) {
    std::vector<DeclaredCollection> collections;
    std::uint32_t usagePage = 0, reportSize = 0, reportCount = 0, reportId = 0, usage = 0;
    int depth = 0;
    for (std::size_t i = 0; i < descriptor.size();) {
        const std::uint8_t prefix = descriptor[i];
        // For example, prefix 0x75 gives size 1 and prefix 0x26 gives size 2, while 0x27 gives 4
        // rather than 3.
        const std::size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        // A truncated last item is reported here, and the loop below stops reading at the end of
        // the span instead of running past it.
        EXPECT_LE(i + 1 + size, descriptor.size());
        std::uint32_t value = 0;
        for (std::size_t b = 0; b < size && i + 1 + b < descriptor.size(); ++b) {
            // Item data is little-endian: bytes 0x00 0x10 give 0x1000.
            value |= static_cast<std::uint32_t>(descriptor[i + 1 + b]) << (8 * b);
        }
        i += 1 + size;
        // Masking with 0xFC keeps tag and type: 0x04 Usage Page, 0x74 Report Size, 0x94 Report
        // Count, 0x84 Report ID, 0x08 Usage, 0xA0 Collection, 0xC0 End Collection, 0x80 Input,
        // 0x90 Output, 0xB0 Feature.
        switch (prefix & 0xFC) {
        case 0x04:
            usagePage = value;
            break;
        case 0x74:
            reportSize = value;
            break;
        case 0x94:
            reportCount = value;
            break;
        case 0x84:
            reportId = value;
            break;
        case 0x08:
            usage = value;
            break;
        case 0xA0:
            // Only a collection opened at depth 0 starts a new entry; nested collections add their
            // bits to the enclosing top-level collection.
            if (depth++ == 0) {
                collections.push_back(
                    {static_cast<std::uint16_t>(usagePage), static_cast<std::uint16_t>(usage), {}});
            }
            break;
        case 0xC0:
            --depth;
            break;
        case 0x80:
        case 0x90:
        case 0xB0:
            // Example: Report Size 8 and Report Count 4 under Report ID 2 add 32 bits to the
            // (Input, 2) key of the current top-level collection.
            collections.back().bits[{prefix & 0xFC, static_cast<int>(reportId)}] +=
                reportSize * reportCount;
            break;
        default:
            break;
        }
    }
    // A nonzero depth means a Collection item was never closed.
    EXPECT_EQ(depth, 0);
    return collections;
}

TEST(VirtualMouseDevice, DescriptorDeclaresTheReportsItAnswers) {
    const auto collections = Walk(VirtualMouseReportDescriptor());
    ASSERT_EQ(collections.size(), 2u);

    const auto& mouse = collections[0];
    EXPECT_EQ(mouse.usagePage, kGenericDesktopPage);
    EXPECT_EQ(mouse.usage, kMouseUsage);
    // The report ID byte is not declared in the descriptor, so a 5-byte report declares 32 bits;
    // the mouse collection must declare no output or feature items at all.
    EXPECT_EQ(mouse.bits, (std::map<std::pair<int, int>, std::size_t>{
                              {{0x80, kMouseInputReportId}, (kMouseInputReportSize - 1) * 8}}));

    const auto& vendor = collections[1];
    EXPECT_EQ(vendor.usagePage, kVendorUsagePage);
    EXPECT_EQ(vendor.usage, kVendorUsage);
    std::map<std::pair<int, int>, std::size_t> features;
    // The vendor collection must declare exactly one feature entry per listed report, with no
    // input or output items.
    for (const auto& r : kVendorFeatureReports) {
        features[{0xB0, r.ReportId}] = (r.Size - 1) * 8; // the ID byte is not declared
    }
    EXPECT_EQ(vendor.bits, features);
}

TEST(VirtualMouseDevice, EachCollectionRefusesWhatItDoesNotHave) {
    test::VendorFixture f;
    auto mouse = Open(*f.platform, kMouseCollectionPath);
    ASSERT_TRUE(mouse);
    // A feature transfer on the mouse collection is refused before it reaches memory, so byte 64
    // stays 0.
    EXPECT_EQ(mouse->SetFeature(test::WriteFrame(2, 64, {1})), hid_error::kInvalidParameter);
    auto answer = test::AnswerBuffer(2);
    EXPECT_EQ(mouse->GetFeature(answer), hid_error::kInvalidParameter);
    EXPECT_EQ(f.mouse().Memory()[64], 0);

    const std::vector<std::uint8_t> output = {2, 0, 0};
    for (HidDevice* device : {mouse.get(), f.device.get()}) {
        // Starting at 99 shows that a refused write resets the written count to 0.
        std::size_t written = 99;
        EXPECT_EQ(device->WriteOutput(output, written), hid_error::kInvalidParameter);
        EXPECT_EQ(written, 0u);
    }
    // Four refusals in all: the set and get on the mouse collection, plus one output write on each
    // collection.
    EXPECT_EQ(f.mouse().Refusals().size(), 4u);
}

TEST(VirtualMouseDevice, ButtonUsagesOfMouseReports) {
    auto platform = MakeVirtualMousePlatform("emulator");
    auto mouse = Open(*platform, kMouseCollectionPath);
    auto vendor = Open(*platform, kVendorCollectionPath);
    // The mouse reports at most three pressed buttons; the vendor collection has no buttons.
    EXPECT_EQ(mouse->MaxUsageListLength(), 3u);
    EXPECT_EQ(vendor->MaxUsageListLength(), 0u);

    const struct {
        std::vector<std::uint8_t> report;
        std::vector<HidUsage> usages;
    } cases[] = {
        {{1, 0, 0, 0, 0}, {}},
        {{1, 1, 5, 0, 0}, {{9, 1}}},
        {{1, 6, 0, 0, 0}, {{9, 2}, {9, 3}}},
        {{1, 0xFF, 0, 0, 0}, {{9, 1}, {9, 2}, {9, 3}}},
        {{2, 7, 0, 0, 0}, {}}, // not the mouse's report
        {{1}, {}},             // too short to hold buttons
        {{}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mouse->ButtonUsages(c.report), c.usages);
        // The vendor collection yields no usages for any report, whatever its bytes.
        EXPECT_TRUE(vendor->ButtonUsages(c.report).empty());
    }
}

// A reader thread as the host runs one: read until a read fails.
class Reader {
public:
    // The thread starts inside the initializer list, and thread_ is declared last, so the mutex,
    // the list and end_ already exist when the loop first touches them.
    explicit Reader(HidDevice& device)
        : thread_([this, &device] {
              // The buffer is exactly one mouse input report long; a shorter buffer makes the read
              // fail with kInvalidParameter.
              std::vector<std::uint8_t> buffer(kMouseInputReportSize);
              for (;;) {
                  const HidReadResult result = device.ReadInput(buffer);
                  if (result.Code != hid_error::kSuccess) {
                      end_ = result.Code;
                      return;
                  }
                  std::lock_guard lock(mutex_);
                  // Only the bytes actually read are kept, so the stored reports compare equal to
                  // the injected ones.
                  reports_.emplace_back(buffer.begin(), buffer.begin() + result.BytesRead);
              }
          }) {}
    // Joining here keeps a still-joinable std::thread from being destroyed, which would call
    // std::terminate; it blocks until a read fails, so tests end reads before the Reader goes out
    // of scope.
    ~Reader() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    // Polls up to 500 times at 2 ms, roughly one second, and returns false on timeout; the lock is
    // released before each sleep so the reader thread can keep appending.
    bool WaitFor(std::size_t count) {
        for (int i = 0; i < 500; ++i) {
            {
                std::lock_guard lock(mutex_);
                if (reports_.size() >= count) {
                    return true;
                }
            }
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    // After this, thread_ is no longer joinable, so the destructor skips its own join.
    std::uint32_t Join() {
        thread_.join();
        return end_;
    }
    // Returns a copy taken under the lock, so the caller never reads the list while the thread
    // appends to it.
    std::vector<std::vector<std::uint8_t>> Reports() {
        std::lock_guard lock(mutex_);
        return reports_;
    }

private:
    std::mutex mutex_;
    std::vector<std::vector<std::uint8_t>> reports_;
    std::atomic<std::uint32_t> end_{0};
    std::thread thread_;
};

// Two handles on the same collection must each receive every injected report, in injection order.
TEST(VirtualMouseInput, ReportsReachEveryOpenHandleInOrder) {
    auto platform = MakeVirtualMousePlatform("emulator");
    auto first = Open(*platform, kMouseCollectionPath);
    auto second = Open(*platform, kMouseCollectionPath);
    Reader firstReader(*first);
    Reader secondReader(*second);

    const std::vector<std::vector<std::uint8_t>> reports = {
        {1, 1, 0, 0, 0}, {1, 0, 0xFF, 1, 0}, {1, 4, 0, 0, 0x81}};
    for (const auto& r : reports) {
        EXPECT_TRUE(platform->Mouse().InjectInputReport(r));
    }
    ASSERT_TRUE(firstReader.WaitFor(3));
    ASSERT_TRUE(secondReader.WaitFor(3));
    // Cancelling only after both readers hold all three reports ensures no report is lost to the
    // cancel.
    first->CancelRead();
    second->CancelRead();
    EXPECT_EQ(firstReader.Join(), hid_error::kOperationAborted);
    EXPECT_EQ(secondReader.Join(), hid_error::kOperationAborted);
    EXPECT_EQ(firstReader.Reports(), reports);
    EXPECT_EQ(secondReader.Reports(), reports);
}

TEST(VirtualMouseInput, CancelEndsABlockedReadAndLaterOnes) {
    auto platform = MakeVirtualMousePlatform("emulator");
    // The vendor collection has no input reports, so its read only ends through the cancel.
    for (const char* path : {kMouseCollectionPath, kVendorCollectionPath}) {
        SCOPED_TRACE(path);
        auto device = Open(*platform, path);
        Reader reader(*device);
        // If the cancel lands before the read starts, the test still holds, because a cancel also
        // ends every later read.
        std::this_thread::sleep_for(20ms); // let the read block
        device->CancelRead();
        EXPECT_EQ(reader.Join(), hid_error::kOperationAborted);
        EXPECT_TRUE(reader.Reports().empty());

        // Reports after the cancel are not read; reads end at once.
        platform->Mouse().InjectInputReport(std::vector<std::uint8_t>{1, 1, 0, 0, 0});
        std::vector<std::uint8_t> buffer(kMouseInputReportSize);
        EXPECT_EQ(device->ReadInput(buffer).Code, hid_error::kOperationAborted);
    }
}

TEST(VirtualMouseInput, UnplugEndsReadsWithDeviceNotConnected) {
    auto platform = MakeVirtualMousePlatform("emulator");
    auto device = Open(*platform, kMouseCollectionPath);
    Reader reader(*device);
    std::this_thread::sleep_for(20ms);
    // Setting Absent while a read blocks must wake it with kDeviceNotConnected, and input
    // injection is then refused.
    platform->Mouse().SetFaults(test::WithFault(&VirtualMouseFaults::Absent, true));
    EXPECT_EQ(reader.Join(), hid_error::kDeviceNotConnected);
    EXPECT_FALSE(platform->Mouse().InjectInputReport(std::vector<std::uint8_t>{1, 1, 0, 0, 0}));
}

TEST(VirtualMouseInput, MalformedInjectionsAndSmallBuffersAreRefused) {
    auto platform = MakeVirtualMousePlatform("emulator");
    auto device = Open(*platform, kMouseCollectionPath);
    for (const auto& bad : std::vector<std::vector<std::uint8_t>>{
             {}, {1, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0}}) {
        EXPECT_FALSE(platform->Mouse().InjectInputReport(bad));
    }
    ASSERT_TRUE(platform->Mouse().InjectInputReport(std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    // A 4-byte buffer cannot hold the queued 5-byte report, so the read fails and reports no
    // bytes, not a truncated one.
    std::vector<std::uint8_t> small(4);
    const HidReadResult result = device->ReadInput(small);
    EXPECT_EQ(result.Code, hid_error::kInvalidParameter);
    EXPECT_EQ(result.BytesRead, 0u);
}

TEST(VirtualMouseInput, UnreadReportsAreBounded) {
    auto platform = MakeVirtualMousePlatform("emulator");
    auto device = Open(*platform, kMouseCollectionPath);
    for (int i = 0; i < 100; ++i) {
        platform->Mouse().InjectInputReport(
            std::vector<std::uint8_t>{1, 0, static_cast<std::uint8_t>(i), 0, 0});
    }
    // Only the newest reports are kept.
    std::vector<std::uint8_t> buffer(kMouseInputReportSize);
    ASSERT_EQ(device->ReadInput(buffer).Code, hid_error::kSuccess);
    // The queue drops the oldest reports, so the first read returns the oldest one kept; with a
    // capacity of 32 that would be report 68.
    EXPECT_EQ(buffer[2], 100 - InputReportQueue::kCapacity);
}

} // namespace
} // namespace qv
