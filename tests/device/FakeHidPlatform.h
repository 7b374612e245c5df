// A HID platform made of plain data for the transport's tests: interfaces
// with chosen collections and report lengths, opens that fail, feature
// answers from a callback, every transfer recorded, and input reports fed to
// readers from the test.
#pragma once

#include "platform/hid/HidPlatform.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

namespace qv::test {

// One interface of the fake platform. The test sets its fields before Open, because Open copies
// the interface into the device it returns.
struct FakeInterface {
    FakeInterface(std::string path, std::vector<std::string> hardwareIds, HidCaps caps)
        : Path(std::move(path)), HardwareIds(std::move(hardwareIds)), Caps(caps) {}

    std::string Path;
    std::vector<std::string> HardwareIds;
    HidCaps Caps;
    // Any value other than None makes Open fail with that error and return no device.
    HidOpenError OpenError = HidOpenError::None;
    bool NoAttributes = false;
    bool NoCaps = false;
    // Returned by every transfer. On failure GetFeature skips Answer, but every transfer is still
    // recorded.
    std::uint32_t TransferResult = hid_error::kSuccess;
    // Fills a get-feature report (its ID is already in byte 0).
    std::function<void(std::span<std::uint8_t>)> Answer;
    std::size_t MaxUsages = 8;
};

struct FakeTransfer {
    enum Kind { SetFeature, GetFeature, Write } What;
    std::string Path;
    std::vector<std::uint8_t> Bytes;
    // Defaulted equality lets a test compare the whole Transfers list against an expected one.
    bool operator==(const FakeTransfer&) const = default;
};

// Input reports for the readers of one path; an empty report stands for the
// device being unplugged.
class FakeInputQueue {
public:
    // Notifies after the lock is released, which wakes every reader blocked on this path.
    void Push(std::vector<std::uint8_t> report) {
        {
            std::lock_guard lock(lock_);
            reports_.push_back(std::move(report));
        }
        changed_.notify_all();
    }
    // Blocks until the read is cancelled or a report is queued. Cancellation wins even over queued
    // reports, and those reports stay queued.
    HidReadResult Wait(std::span<std::uint8_t> buffer, const bool& cancelled) {
        std::unique_lock lock(lock_);
        changed_.wait(lock, [&] { return cancelled || !reports_.empty(); });
        if (cancelled)
            return {hid_error::kOperationAborted, 0};
        std::vector<std::uint8_t> report = std::move(reports_.front());
        reports_.pop_front();
        // An empty report is consumed and read as the device being gone.
        if (report.empty())
            return {hid_error::kDeviceNotConnected, 0};
        // A longer report is cut to the buffer: a 10-byte report read into a 4-byte buffer gives
        // those 4 bytes, and the rest is dropped.
        const std::size_t n = std::min(report.size(), buffer.size());
        std::copy_n(report.begin(), n, buffer.begin());
        return {hid_error::kSuccess, n};
    }
    // The flag is set under the queue's lock, so a waiter can't miss it between checking the
    // predicate and going to sleep.
    void Cancel(bool& cancelled) {
        {
            std::lock_guard lock(lock_);
            cancelled = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::vector<std::uint8_t>> reports_;
};

class FakeHidPlatform : public HidPlatform {
public:
    std::vector<FakeInterface> Interfaces;
    bool EnumerationFails = false;
    std::vector<FakeTransfer> Transfers;
    std::vector<std::string> Opened;
    // Queues are keyed by path and shared by every device opened on that path. std::map keeps
    // element references valid across inserts, so devices can hold a reference to their queue.
    std::map<std::string, FakeInputQueue> Inputs;

    // Fails as a whole when EnumerationFails is set; an interface with NoCaps is listed without a
    // usage.
    std::optional<std::vector<HidInterfaceInfo>> EnumerateInterfaces() override {
        if (EnumerationFails)
            return std::nullopt;
        std::vector<HidInterfaceInfo> list;
        // The system describes each collection as its capabilities say.
        for (const FakeInterface& i : Interfaces)
            list.push_back({i.Path, i.HardwareIds,
                            i.NoCaps ? std::nullopt
                                     : std::optional(HidUsage{i.Caps.UsagePage, i.Caps.Usage})});
        return list;
    }

    // Defined after FakeHidDevice, which it needs as a complete type.
    std::unique_ptr<HidDevice> Open(const std::string& path, HidOpenError& error) override;
};

class FakeHidDevice : public HidDevice {
public:
    // Inputs[...] creates the path's queue on the first open. The interface is a copy, so later
    // edits to Interfaces don't reach an open device.
    FakeHidDevice(FakeHidPlatform& platform, FakeInterface interface)
        : platform_(platform), interface_(std::move(interface)),
          input_(platform.Inputs[interface_.Path]) {}

    std::optional<HidAttributes> Attributes() const override {
        if (interface_.NoAttributes)
            return std::nullopt;
        return HidAttributes{0x3F0E, 0x0A51, 0x0102};
    }
    std::optional<HidCaps> Caps() const override {
        if (interface_.NoCaps)
            return std::nullopt;
        return interface_.Caps;
    }
    std::uint32_t SetFeature(std::span<const std::uint8_t> report) override {
        Record(FakeTransfer::SetFeature, report);
        return interface_.TransferResult;
    }
    std::uint32_t GetFeature(std::span<std::uint8_t> report) override {
        if (interface_.TransferResult == hid_error::kSuccess && interface_.Answer)
            interface_.Answer(report);
        Record(FakeTransfer::GetFeature, report);
        return interface_.TransferResult;
    }
    std::uint32_t WriteOutput(std::span<const std::uint8_t> report, std::size_t& written) override {
        Record(FakeTransfer::Write, report);
        // Always reports the whole report as written, whatever TransferResult says.
        written = report.size();
        return interface_.TransferResult;
    }
    HidReadResult ReadInput(std::span<std::uint8_t> buffer) override {
        return input_.Wait(buffer, cancelled_);
    }
    void CancelRead() override { input_.Cancel(cancelled_); }
    std::size_t MaxUsageListLength() const override { return interface_.MaxUsages; }
    // Byte 1 of a report holds buttons 1 to 8, one bit each.
    std::vector<HidUsage> ButtonUsages(std::span<const std::uint8_t> report) const override {
        std::vector<HidUsage> usages;
        // Each set bit b of byte 1 gives usage b + 1: 0x05 yields buttons 1 and 3. A report of one
        // byte or less yields none.
        for (std::uint16_t bit = 0; report.size() > 1 && bit < 8; ++bit) {
            if (report[1] & (1 << bit))
                usages.push_back({9, static_cast<std::uint16_t>(bit + 1)});
        }
        return usages;
    }

private:
    void Record(FakeTransfer::Kind kind, std::span<const std::uint8_t> bytes) {
        platform_.Transfers.push_back({kind, interface_.Path, {bytes.begin(), bytes.end()}});
    }

    FakeHidPlatform& platform_;
    FakeInterface interface_;
    FakeInputQueue& input_;
    // Once CancelRead sets it, it is never cleared, so every later ReadInput on this device aborts
    // at once.
    bool cancelled_ = false;
};

// Takes the first interface with a matching path. Opened records only successful opens; a path
// that matches no interface ends in NotFound.
inline std::unique_ptr<HidDevice> FakeHidPlatform::Open(const std::string& path,
                                                        HidOpenError& error) {
    for (const FakeInterface& i : Interfaces) {
        if (i.Path != path)
            continue;
        if (i.OpenError != HidOpenError::None) {
            error = i.OpenError;
            return nullptr;
        }
        Opened.push_back(path);
        error = HidOpenError::None;
        return std::make_unique<FakeHidDevice>(*this, i);
    }
    error = HidOpenError::NotFound;
    return nullptr;
}

// The mouse's vendor collection with the report lengths the mouse has.
inline HidCaps VendorCaps(std::uint16_t feature = 4096, std::uint16_t output = 0) {
    // Defaults are a feature report length of 4096 and no output report.
    return HidCaps{0xFFA0, 0x0001, 0, output, feature};
}

} // namespace qv::test
