/*
 * Implements the shared virtual mouse. Each host call takes mutex_ and checks the injected faults;
 * feature reports then go to firmware_, whose outcome decides between a refusal, a memory
 * write-back and success. Transfers that pass the fault checks are kept in log_ and, when there is
 * a directory, appended to the transfer log. Input queues are held only as weak pointers, so
 * closed handles drop out, and an Absent fault ends every queue still alive.
 */
#include "emulator/VirtualMouse.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/files/AtomicFile.h"
#include "platform/files/RegularFile.h"

namespace qv {
namespace {

// The whole file when it holds exactly one memory image, else nothing.
std::optional<std::vector<std::uint8_t>> ReadMemoryFile(const std::filesystem::path& path) {
    // Any read failure, or a byte count other than kDeviceMemorySize, yields nullopt, which Reload
    // turns into factory memory.
    const FileReadResult read = ReadRegularFile(path, kDeviceMemorySize);
    if (!read.Ok() || read.bytes.size() != kDeviceMemorySize) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(read.bytes.begin(), read.bytes.end());
}

// Each live queue is ended with code and then every entry is forgotten, so later injections reach
// none of them.
void EndAll(std::vector<std::weak_ptr<InputReportQueue>>& queues, std::uint32_t code) {
    for (auto& weak : queues) {
        if (auto queue = weak.lock()) {
            queue->End(code);
        }
    }
    queues.clear();
}

} // namespace

// Each byte becomes two digits, high nibble first: {0x02, 0xAF} gives "02af".
std::string ToHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0x0F]);
    }
    return text;
}

VirtualMouse::VirtualMouse(std::optional<std::filesystem::path> directory)
    : directory_(std::move(directory)) {
    // Without a directory Reload returns at once, so the firmware keeps the memory its own
    // construction left.
    Reload();
}

void VirtualMouse::Reload() {
    if (!directory_) {
        return;
    }
    // The lock is held across the file read, so no transfer runs between the read and the load.
    std::lock_guard lock(mutex_);
    const auto image = ReadMemoryFile(*directory_ / kMemoryFileName);
    firmware_.LoadMemory(image ? *image : FactoryDeviceMemory());
}

void VirtualMouse::Log(std::string line) {
    if (directory_) {
        // A log line that cannot be appended is lost; the transfer still counts.
        std::ofstream out(*directory_ / kTransferLogName, std::ios::app | std::ios::binary);
        out << line << '\n';
    }
    log_.push_back(std::move(line));
}

void VirtualMouse::Refuse(const std::string& reason) {
    refusals_.push_back(reason);
    Log("REFUSED " + reason);
}

// Absent is checked first and is not counted. With FailAfterTransfers=2, transfers 1 and 2 pass,
// and the third (count 3 > 2) and every later one fail; a value of 0 fails them all. A failed
// transfer is never logged.
std::optional<std::uint32_t> VirtualMouse::InjectedFailure() {
    if (faults_.Absent) {
        return hid_error::kDeviceNotConnected;
    }
    ++transfersSinceFaults_;
    if (faults_.FailAfterTransfers && transfersSinceFaults_ > *faults_.FailAfterTransfers) {
        return hid_error::kGeneralFailure;
    }
    return std::nullopt;
}

// On a failed write the change remains in firmware_ while the transfer reports kGeneralFailure,
// and the reason is recorded as a refusal.
std::uint32_t VirtualMouse::StoreMemory() {
    if (!directory_) {
        return hid_error::kSuccess;
    }
    const std::error_code error =
        WriteFileAtomically(*directory_ / kMemoryFileName, firmware_.Memory());
    if (error) {
        Refuse("cannot store " + std::string(kMemoryFileName) + ": " + error.message());
        return hid_error::kGeneralFailure;
    }
    return hid_error::kSuccess;
}

std::uint32_t VirtualMouse::SetFeature(VirtualCollection collection,
                                       std::span<const std::uint8_t> report) {
    std::lock_guard lock(mutex_);
    if (auto failure = InjectedFailure()) {
        return *failure;
    }
    // The SET line is written before the collection check, so a refused frame shows as SET
    // followed by REFUSED.
    Log("SET " + ToHex(report));
    if (collection != VirtualCollection::Vendor) {
        Refuse("the mouse collection has no feature reports");
        return hid_error::kInvalidParameter;
    }
    const FirmwareOutcome outcome = firmware_.SetFeature(report);
    if (!outcome.Refusal.empty()) {
        Refuse(outcome.Refusal);
        return outcome.Code;
    }
    return outcome.MemoryChanged ? StoreMemory() : hid_error::kSuccess;
}

std::uint32_t VirtualMouse::GetFeature(VirtualCollection collection,
                                       std::span<std::uint8_t> report) {
    std::lock_guard lock(mutex_);
    if (auto failure = InjectedFailure()) {
        return *failure;
    }
    if (collection != VirtualCollection::Vendor) {
        Refuse("the mouse collection has no feature reports");
        return hid_error::kInvalidParameter;
    }
    // The host's buffer, report ID included, goes to the firmware as the request and comes back as
    // the answer.
    std::vector<std::uint8_t> answer(report.begin(), report.end());
    const FirmwareOutcome outcome = firmware_.GetFeature(answer);
    if (!outcome.Refusal.empty()) {
        Refuse(outcome.Refusal);
        return outcome.Code;
    }
    // Junk starts after the 8 header bytes, so the report ID and header survive.
    if (faults_.GarbageSeed) {
        constexpr std::size_t kAnswerHeader = 8;
        for (std::size_t i = kAnswerHeader; i < answer.size(); ++i) {
            answer[i] = static_cast<std::uint8_t>(junk_());
        }
    }
    // Junk is applied before the cut. With ShortAnswerBytes=10 on a 64-byte report, 10 bytes are
    // copied, 20 hex digits are logged, and the call fails; a value of 64 or more has no effect.
    if (faults_.ShortAnswerBytes && *faults_.ShortAnswerBytes < answer.size()) {
        const auto delivered = static_cast<std::ptrdiff_t>(*faults_.ShortAnswerBytes);
        std::copy(answer.begin(), answer.begin() + delivered, report.begin());
        Log("GET " + ToHex(std::span(answer).first(*faults_.ShortAnswerBytes)));
        return hid_error::kGeneralFailure;
    }
    std::copy(answer.begin(), answer.end(), report.begin());
    Log("GET " + ToHex(answer));
    return hid_error::kSuccess;
}

std::uint32_t VirtualMouse::WriteOutput(VirtualCollection) {
    std::lock_guard lock(mutex_);
    // Output writes skip InjectedFailure, so they neither count toward FailAfterTransfers nor fail
    // because of it.
    if (faults_.Absent) {
        return hid_error::kDeviceNotConnected;
    }
    Refuse("output report: the collection has none");
    return hid_error::kInvalidParameter;
}

std::shared_ptr<InputReportQueue> VirtualMouse::OpenInputQueue(VirtualCollection collection) {
    auto queue = std::make_shared<InputReportQueue>();
    std::lock_guard lock(mutex_);
    // A queue handed out while the mouse is Absent is already ended and never registered, so its
    // first Pop returns kDeviceNotConnected.
    if (faults_.Absent) {
        queue->End(hid_error::kDeviceNotConnected);
        return queue;
    }
    // Only Mouse selects mouseQueues_; any other collection goes to the vendor list. Expired
    // entries are pruned on every open.
    auto& queues = collection == VirtualCollection::Mouse ? mouseQueues_ : vendorQueues_;
    std::erase_if(queues, [](const auto& weak) { return weak.expired(); });
    queues.push_back(queue);
    return queue;
}

void VirtualMouse::SetFaults(const VirtualMouseFaults& faults) {
    std::lock_guard lock(mutex_);
    faults_ = faults;
    // Setting faults restarts the count, so FailAfterTransfers counts from this call.
    transfersSinceFaults_ = 0;
    if (faults.GarbageSeed) {
        junk_.seed(*faults.GarbageSeed);
    }
    if (faults.Absent) {
        // Clearing Absent later does not revive these ended queues; handles must open new ones.
        EndAll(mouseQueues_, hid_error::kDeviceNotConnected);
        EndAll(vendorQueues_, hid_error::kDeviceNotConnected);
    }
}

VirtualMouseFaults VirtualMouse::Faults() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

bool VirtualMouse::InjectInputReport(std::span<const std::uint8_t> report) {
    if (report.size() != kMouseInputReportSize || report[0] != kMouseInputReportId) {
        return false;
    }
    // Strong pointers are collected under mutex_ and pushed after it is released, so a queue's
    // lock is never taken while mutex_ is held.
    std::vector<std::shared_ptr<InputReportQueue>> targets;
    {
        std::lock_guard lock(mutex_);
        if (faults_.Absent) {
            return false;
        }
        for (const auto& weak : mouseQueues_) {
            if (auto queue = weak.lock()) {
                targets.push_back(std::move(queue));
            }
        }
    }
    for (const auto& queue : targets) {
        queue->Push(report);
    }
    return true;
}

std::vector<std::uint8_t> VirtualMouse::Memory() const {
    std::lock_guard lock(mutex_);
    const auto memory = firmware_.Memory();
    return {memory.begin(), memory.end()};
}

bool VirtualMouse::PokeMemory(std::size_t address, std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    // A Poke that fails stores nothing; a store failure also makes the result false, although the
    // poke has already landed in firmware_.
    return firmware_.Poke(address, bytes) && StoreMemory() == hid_error::kSuccess;
}

std::optional<std::uint8_t> VirtualMouse::ApplyState() const {
    std::lock_guard lock(mutex_);
    return firmware_.ApplyState();
}

std::vector<ProfileNotice> VirtualMouse::ProfileNotices() const {
    std::lock_guard lock(mutex_);
    return firmware_.ProfileNotices();
}

std::optional<std::array<std::uint8_t, 5>> VirtualMouse::LightPreview() const {
    std::lock_guard lock(mutex_);
    return firmware_.LightPreview();
}

std::optional<std::uint8_t> VirtualMouse::SensorLift() const {
    std::lock_guard lock(mutex_);
    return firmware_.SensorLift();
}

bool VirtualMouse::HasPendingRead() const {
    std::lock_guard lock(mutex_);
    return firmware_.HasPendingRead();
}

std::vector<std::string> VirtualMouse::TransferLog() const {
    std::lock_guard lock(mutex_);
    return log_;
}

std::vector<std::string> VirtualMouse::Refusals() const {
    std::lock_guard lock(mutex_);
    return refusals_;
}

} // namespace qv
