// A filter-driver system layer played by the test: present devices with
// their filter lists and problem status, a service manager, a driver folder,
// the installer tool and a scripted driver behind the control device. Every
// call that would change the system is written to Changes in order, so a
// test can tell exactly what an operation did, and every step can be made to
// fail.
#pragma once

#include "platform/filterdriver/FilterDriverSystem.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace qv::test {

// One present HID device as the device set reports it. By default both filter lists are present
// but empty and Status is 0. Setting a list or Status to nullopt makes Filters or DevNodeStatus
// report it as unavailable.
struct FakeSetupDevice {
    std::vector<std::string> HardwareIds;
    std::optional<std::vector<std::string>> UpperFilters = std::vector<std::string>{};
    std::optional<std::vector<std::string>> LowerFilters = std::vector<std::string>{};
    std::optional<std::uint32_t> Status = 0;
    // SetFilters still writes its change line, then returns false and leaves the lists as they
    // were.
    bool SetFiltersFails = false;
};

// One answer of the driver to a read.
struct FakeDriverAnswer {
    // Code is returned as the read's result. Bytes is copied into the caller's buffer, truncated
    // to the buffer's size.
    std::uint32_t Code = filter_error::kSuccess;
    std::vector<std::uint8_t> Bytes;
};

// The driver behind the control device, shared by every handle opened on it.
class FakeControlDriver {
public:
    // One synchronous Exchange: the control code and a copy of the input bytes.
    struct SyncExchange {
        std::uint32_t Code = 0;
        std::vector<std::uint8_t> Sent;
    };

    // When false, every OpenControlDevice returns null and reports OpenError.
    bool Present = true;
    std::uint32_t OpenError = filter_error::kFileNotFound;
    // What synchronous exchanges return and answer.
    std::uint32_t SyncResult = filter_error::kSuccess;
    // Copied into Out up to Out's size, but the count returned is always the full SyncAnswer size.
    std::vector<std::uint8_t> SyncAnswer;

    // Answers are consumed first in, first out by asynchronous reads, whether blocked now or
    // issued later. The notify happens after the lock is released.
    void PushAnswer(FakeDriverAnswer Answer) {
        {
            std::lock_guard guard(lock_);
            answers_.push_back(std::move(Answer));
        }
        changed_.notify_all();
    }
    // Waits up to 10 s for `Condition` over the driver's state.
    template <typename Condition> bool WaitFor(Condition condition) {
        // The condition runs with lock_ held, so it may read the counters directly. It must not
        // call RecordOpen or PushAnswer, because std::mutex is not recursive. WaitFor returns
        // false if 10 s pass without the condition holding.
        std::unique_lock lock(lock_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return condition(*this); });
    }

    // State, read under WaitFor or through the accessors.
    int Outstanding = 0;
    // The highest number of asynchronous reads ever blocked at once. For example, two handles each
    // with one read pending give 2.
    int MostOutstanding = 0;
    int ReadsIssued = 0;
    int Cancelled = 0;
    int LiveHandles = 0;
    std::vector<std::uint32_t> ReadCodes;
    std::vector<std::size_t> ReadInSizes;
    std::vector<std::size_t> ReadOutSizes;
    std::vector<SyncExchange> SyncExchanges;
    std::vector<TControlOpenMode> Opens;
    // Reads the queue without locking. Call it from inside a WaitFor condition, or when no read
    // can be running.
    std::size_t AnswersLeft() const { return answers_.size(); }

    // Called before Present is checked, so Opens also lists failed open attempts.
    void RecordOpen(TControlOpenMode Mode) {
        std::lock_guard guard(lock_);
        Opens.push_back(Mode);
    }

private:
    // FakeControlDevice uses the mutex, the condition and the answer queue directly.
    friend class FakeControlDevice;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<FakeDriverAnswer> answers_;
};

// One handle on the shared driver. The mode it was opened with decides the behaviour of Exchange:
// it answers at once when synchronous, and otherwise blocks until an answer is pushed or the
// handle is cancelled.
class FakeControlDevice final : public FilterControlDevice {
public:
    // Counted in LiveHandles for its whole lifetime, so a test can check that every handle was
    // closed.
    FakeControlDevice(std::shared_ptr<FakeControlDriver> driver, TControlOpenMode mode)
        : driver_(std::move(driver)), mode_(mode) {
        std::lock_guard guard(driver_->lock_);
        ++driver_->LiveHandles;
    }
    ~FakeControlDevice() override {
        std::lock_guard guard(driver_->lock_);
        --driver_->LiveHandles;
    }

    TControlResult Exchange(std::uint32_t IoControlCode, std::span<const std::uint8_t> In,
                            std::span<std::uint8_t> Out) override {
        std::unique_lock lock(driver_->lock_);
        // The synchronous path records the exchange and answers from SyncAnswer and SyncResult
        // without waiting.
        if (mode_ == TControlOpenMode::Synchronous) {
            driver_->SyncExchanges.push_back({IoControlCode, {In.begin(), In.end()}});
            const std::vector<std::uint8_t>& answer = driver_->SyncAnswer;
            std::copy_n(answer.begin(), std::min(answer.size(), Out.size()), Out.begin());
            return {driver_->SyncResult, static_cast<std::uint32_t>(answer.size())};
        }
        // The read is recorded and Outstanding is raised before the wait, and waiters are
        // notified. A WaitFor on ReadsIssued or Outstanding therefore sees the read pending while
        // it is blocked.
        ++driver_->ReadsIssued;
        driver_->ReadCodes.push_back(IoControlCode);
        driver_->ReadInSizes.push_back(In.size());
        driver_->ReadOutSizes.push_back(Out.size());
        ++driver_->Outstanding;
        driver_->MostOutstanding = std::max(driver_->MostOutstanding, driver_->Outstanding);
        driver_->changed_.notify_all();
        // wait releases lock_ while blocked, so PushAnswer and Cancel can get in. Once cancelled_
        // is set, it wins over any queued answer, and that answer is left for another read.
        driver_->changed_.wait(lock, [&] { return cancelled_ || !driver_->answers_.empty(); });
        --driver_->Outstanding;
        // A cancelled read ends with kOperationAborted and 0 bytes.
        TControlResult result{filter_error::kOperationAborted, 0};
        if (!cancelled_) {
            const FakeDriverAnswer answer = std::move(driver_->answers_.front());
            driver_->answers_.pop_front();
            // The count returned is what was copied. A 10-byte answer read into a 4-byte buffer
            // reports 4.
            const std::size_t size = std::min(answer.Bytes.size(), Out.size());
            std::copy_n(answer.Bytes.begin(), size, Out.begin());
            result = {answer.Code, static_cast<std::uint32_t>(size)};
        }
        // Wakes waiters again so they see Outstanding drop and the queue shrink.
        driver_->changed_.notify_all();
        return result;
    }

    // Cancelled counts each handle once, however often Cancel is called. Because cancelled_ stays
    // true, every later asynchronous Exchange on this handle returns aborted without blocking.
    void Cancel() override {
        {
            std::lock_guard guard(driver_->lock_);
            if (!cancelled_)
                ++driver_->Cancelled;
            cancelled_ = true;
        }
        driver_->changed_.notify_all();
    }

private:
    // Shared ownership keeps the driver alive as long as any handle is open.
    std::shared_ptr<FakeControlDriver> driver_;
    TControlOpenMode mode_;
    bool cancelled_ = false;
};

// The public fields are both the test's setup and the record of what was done. DeviceSet and
// Manager hold references to this object, so they must not outlive it.
class FakeFilterDriverSystem final : public FilterDriverSystem {
public:
    // The system as the test set it up, and what was done to it.
    std::vector<FakeSetupDevice> Devices;
    // These make PresentHidSetupDevices or OpenServiceManager return null.
    bool ListingFails = false;
    bool ManagerFails = false;
    std::set<std::string> Services;
    // The results of the service calls. Create and Delete change Services only on kSuccess, and
    // Change never touches it.
    std::uint32_t ChangeResult = filter_error::kSuccess;
    std::uint32_t CreateResult = filter_error::kSuccess;
    std::uint32_t DeleteResult = filter_error::kSuccess;
    // Set to nullopt to have DriverFolder report no driver folder.
    std::optional<std::filesystem::path> Drivers = std::filesystem::path("C:/Windows/System32/Drivers");
    bool CopyFails = false;
    bool InstallerFails = false;
    TSystemFacts Facts;
    std::shared_ptr<FakeControlDriver> Driver = std::make_shared<FakeControlDriver>();
    // One line per system-changing call, in call order, failed calls included. Examples are
    // "filters 0 upper = a b", "restart 1" and "delete service X".
    std::vector<std::string> Changes;
    std::vector<TInstallerRun> InstallerRuns;

    std::unique_ptr<HidSetupDeviceSet> PresentHidSetupDevices() override {
        if (ListingFails)
            return nullptr;
        return std::make_unique<DeviceSet>(*this);
    }
    std::unique_ptr<ServiceManager> OpenServiceManager() override {
        if (ManagerFails)
            return nullptr;
        return std::make_unique<Manager>(*this);
    }
    std::optional<std::filesystem::path> DriverFolder() override { return Drivers; }
    // Always succeeds; only the line in Changes shows that it happened.
    bool RemoveFile(const std::filesystem::path& Path) override {
        Changes.push_back("remove " + Path.generic_string());
        return true;
    }
    bool CopyFileOver(const std::filesystem::path& Source,
                      const std::filesystem::path& Target) override {
        Changes.push_back("copy " + Source.generic_string() + " -> " + Target.generic_string());
        return !CopyFails;
    }
    bool RunInstallerAndWait(const TInstallerRun& Run) override {
        InstallerRuns.push_back(Run);
        Changes.push_back("run " + Run.Parameters);
        return !InstallerFails;
    }
    TSystemFacts SystemFacts() override { return Facts; }
    std::string ControlDevicePath(const std::string& DeviceName) const override {
        return "\\\\.\\" + DeviceName;
    }
    // Every attempt records its mode and path. On failure Error is set to OpenError, and on
    // success to kSuccess.
    std::unique_ptr<FilterControlDevice> OpenControlDevice(const std::string& Path,
                                                           TControlOpenMode Mode,
                                                           std::uint32_t& Error) override {
        Driver->RecordOpen(Mode);
        OpenedPaths.push_back(Path);
        if (!Driver->Present) {
            Error = Driver->OpenError;
            return nullptr;
        }
        Error = filter_error::kSuccess;
        return std::make_unique<FakeControlDevice>(Driver, Mode);
    }
    std::vector<std::string> OpenedPaths;

private:
    static const char* PositionName(TFilterPosition Position) {
        return Position == TFilterPosition::Upper ? "upper" : "lower";
    }

    // Reads the fake's Devices live, so changes to Devices after listing are visible through it.
    // at() throws for an index out of range.
    class DeviceSet final : public HidSetupDeviceSet {
    public:
        explicit DeviceSet(FakeFilterDriverSystem& system) : system_(system) {}
        std::size_t Count() const override { return system_.Devices.size(); }
        std::vector<std::string> HardwareIds(std::size_t Index) const override {
            return system_.Devices.at(Index).HardwareIds;
        }
        std::optional<std::vector<std::string>> Filters(std::size_t Index,
                                                        TFilterPosition Position) const override {
            const FakeSetupDevice& device = system_.Devices.at(Index);
            return Position == TFilterPosition::Upper ? device.UpperFilters : device.LowerFilters;
        }
        // The change line is written before the failure check, so a failed call still appears in
        // Changes. On success Names replaces the whole list. An empty Names gives "filters 0 upper
        // =" and clears it.
        bool SetFilters(std::size_t Index, TFilterPosition Position,
                        const std::vector<std::string>& Names) override {
            FakeSetupDevice& device = system_.Devices.at(Index);
            std::string change = std::string("filters ") + std::to_string(Index) + " " +
                                 PositionName(Position) + " =";
            for (const std::string& name : Names)
                change += " " + name;
            system_.Changes.push_back(change);
            if (device.SetFiltersFails)
                return false;
            (Position == TFilterPosition::Upper ? device.UpperFilters : device.LowerFilters) = Names;
            return true;
        }
        std::optional<std::uint32_t> DevNodeStatus(std::size_t Index) const override {
            return system_.Devices.at(Index).Status;
        }
        // Always succeeds; only the line in Changes shows that it happened.
        bool Restart(std::size_t Index) override {
            system_.Changes.push_back("restart " + std::to_string(Index));
            return true;
        }

    private:
        FakeFilterDriverSystem& system_;
    };

    // Service calls on the fake's Services set, each recorded in Changes.
    class Manager final : public ServiceManager {
    public:
        explicit Manager(FakeFilterDriverSystem& system) : system_(system) {}
        bool HasService(const std::string& Name) override {
            return system_.Services.count(Name) != 0;
        }
        // Does not check that the service exists, and leaves Services as it is.
        std::uint32_t ChangeKernelService(const std::string& Name,
                                          const TKernelServiceConfig& Config) override {
            system_.Changes.push_back("change service " + Name + " " + Config.DisplayName + " " +
                                      Config.ImagePath.generic_string());
            return system_.ChangeResult;
        }
        std::uint32_t CreateKernelService(const std::string& Name,
                                          const TKernelServiceConfig& Config) override {
            system_.Changes.push_back("create service " + Name + " " + Config.DisplayName + " " +
                                      Config.ImagePath.generic_string());
            if (system_.CreateResult == filter_error::kSuccess)
                system_.Services.insert(Name);
            return system_.CreateResult;
        }
        std::uint32_t RemoveService(const std::string& Name) override {
            system_.Changes.push_back("delete service " + Name);
            if (system_.DeleteResult == filter_error::kSuccess)
                system_.Services.erase(Name);
            return system_.DeleteResult;
        }

    private:
        FakeFilterDriverSystem& system_;
    };
};

} // namespace qv::test
