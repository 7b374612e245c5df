// One virtual mouse: its firmware, where its state lives, the faults a test
// asks it to show, and the input reports of its mouse collection. Devices
// opened through VirtualMousePlatform share it; every member is safe to call
// from any thread.
//
// With a directory, the memory lives in DIR/memory.bin (65536 bytes, read at
// every open of the vendor collection, written back atomically after every
// memory change; a write of the bytes it holds changes nothing) so that
// separate processes see the same mouse; a missing or wrong-sized file means
// a mouse fresh from the factory. DIR/transfers.log
// gets one line per feature transfer: "SET <hex>" with the report as sent,
// "GET <hex>" with the report returned (report ID first, lowercase hex), and
// "REFUSED <reason>" after a frame the mouse refused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "emulator/InputReportQueue.h"
#include "emulator/VirtualMouseDescriptor.h"
#include "emulator/VirtualMouseFirmware.h"

namespace qv {

struct VirtualMouseFaults {
    // Unplugged: enumerates nothing, cannot be opened, and handles already
    // open fail every transfer and read with kDeviceNotConnected.
    bool Absent = false;
    // Listed, but every open fails for lack of permission.
    bool PermissionDenied = false;
    // Feature transfers after the Nth (counted from when the fault is set)
    // fail with kGeneralFailure without reaching the mouse.
    std::optional<std::size_t> FailAfterTransfers;
    // A get-feature answer arrives cut after this many bytes: only they are
    // copied to the host's buffer, and the transfer fails with kGeneralFailure.
    std::optional<std::size_t> ShortAnswerBytes;
    // Answers carry junk from this seed after their 8 header bytes, and
    // succeed.
    std::optional<std::uint32_t> GarbageSeed;
};

class VirtualMouse {
public:
    explicit VirtualMouse(std::optional<std::filesystem::path> directory = std::nullopt);

    // The host's side, through an open collection.
    std::uint32_t SetFeature(VirtualCollection collection, std::span<const std::uint8_t> report);
    std::uint32_t GetFeature(VirtualCollection collection, std::span<std::uint8_t> report);
    std::uint32_t WriteOutput(VirtualCollection collection);
    // Brings the memory up to date with DIR/memory.bin, as the mouse is opened.
    void Reload();
    // A queue that receives the collection's input reports from now on, until
    // it is ended.
    std::shared_ptr<InputReportQueue> OpenInputQueue(VirtualCollection collection);

    // The test's side.
    void SetFaults(const VirtualMouseFaults& faults);
    VirtualMouseFaults Faults() const;
    // Sends an input report of the mouse collection (ID 1, 5 bytes) to every
    // open handle of it. False for a malformed report or an unplugged mouse.
    bool InjectInputReport(std::span<const std::uint8_t> report);

    std::vector<std::uint8_t> Memory() const;
    // Writes straight into the memory (and memory.bin); false past the end.
    bool PokeMemory(std::size_t address, std::span<const std::uint8_t> bytes);
    std::optional<std::uint8_t> ApplyState() const;
    std::vector<ProfileNotice> ProfileNotices() const;
    std::optional<std::array<std::uint8_t, 5>> LightPreview() const;
    std::optional<std::uint8_t> SensorLift() const;
    bool HasPendingRead() const;
    // The lines of this instance's transfer log, as transfers.log has them.
    std::vector<std::string> TransferLog() const;
    // Why frames were refused, oldest first.
    std::vector<std::string> Refusals() const;
    const std::optional<std::filesystem::path>& Directory() const { return directory_; }

private:
    std::optional<std::uint32_t> InjectedFailure();
    void Refuse(const std::string& reason);
    std::uint32_t StoreMemory();
    void Log(std::string line);

    const std::optional<std::filesystem::path> directory_;
    mutable std::mutex mutex_;
    VirtualMouseFirmware firmware_;
    VirtualMouseFaults faults_;
    std::size_t transfersSinceFaults_ = 0;
    std::minstd_rand junk_;
    std::vector<std::string> log_;
    std::vector<std::string> refusals_;
    std::vector<std::weak_ptr<InputReportQueue>> mouseQueues_;
    std::vector<std::weak_ptr<InputReportQueue>> vendorQueues_;
};

// The memory file and the transfer log inside a state directory.
inline constexpr const char* kMemoryFileName = "memory.bin";
inline constexpr const char* kTransferLogName = "transfers.log";

// Lowercase hex without spaces.
std::string ToHex(std::span<const std::uint8_t> bytes);

} // namespace qv
