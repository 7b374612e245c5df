// The firmware side of the virtual mouse: it answers the command frames that
// arrive as feature reports on the vendor collection, over a 64 KiB memory.
// It keeps no files and takes no locks; VirtualMouse wraps it for that.
//
// Commands (report byte 1), with h1..h6 in report bytes 2..7:
//   1 profile notice (A, B)      2 memory write, payload from byte 8
//   3 memory read request        4 light preview (five bytes)
//   5 sensor lift                6 apply state (0 start, 1 end)
// Addresses and lengths are little-endian in h1..h4; memory commands carry
// 0xFA in h5 and h6. A read request makes the next get-feature answer with
// the request's header echoed in bytes 1..7 and the data from byte 8, in the
// report the host asks for. A get-feature without a pending request is
// refused with kGeneralFailure: the mouse has nothing to say.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qv {

inline constexpr std::size_t kDeviceMemorySize = 65536;

// The memory of a mouse fresh from the factory: both on-board slots hold the
// factory profile, the report rate is 125 Hz and slot 0 is active.
std::vector<std::uint8_t> FactoryDeviceMemory();

struct ProfileNotice {
    std::uint8_t A = 0;
    std::uint8_t B = 0;
    bool operator==(const ProfileNotice&) const = default;
};

// What became of one transfer. A refused frame leaves the state as it was.
struct FirmwareOutcome {
    std::uint32_t Code = 0; // a hid_error code
    std::string Refusal;    // why the frame was refused; empty when accepted
    bool MemoryChanged = false;
};

class VirtualMouseFirmware {
public:
    VirtualMouseFirmware();

    FirmwareOutcome SetFeature(std::span<const std::uint8_t> report);
    // report[0] names the wanted report ID; on success the whole span is
    // filled, otherwise it is left untouched.
    FirmwareOutcome GetFeature(std::span<std::uint8_t> report);

    std::span<const std::uint8_t> Memory() const { return memory_; }
    // Replaces the whole memory; false (and no change) unless 64 KiB are given.
    bool LoadMemory(std::span<const std::uint8_t> image);
    // Writes bytes at an address; false (and no change) past the end.
    bool Poke(std::size_t address, std::span<const std::uint8_t> bytes);

    std::optional<std::uint8_t> ApplyState() const { return applyState_; }
    const std::vector<ProfileNotice>& ProfileNotices() const { return notices_; }
    std::optional<std::array<std::uint8_t, 5>> LightPreview() const { return lightPreview_; }
    std::optional<std::uint8_t> SensorLift() const { return sensorLift_; }
    bool HasPendingRead() const { return pending_.has_value(); }

private:
    struct PendingRead {
        std::array<std::uint8_t, 7> Header{}; // h0..h6 as requested
        std::vector<std::uint8_t> Data;
    };

    FirmwareOutcome MemoryWrite(std::span<const std::uint8_t> report);
    FirmwareOutcome MemoryReadRequest(std::span<const std::uint8_t> report);

    std::vector<std::uint8_t> memory_;
    std::optional<PendingRead> pending_;
    std::optional<std::uint8_t> applyState_;
    std::vector<ProfileNotice> notices_;
    std::optional<std::array<std::uint8_t, 5>> lightPreview_;
    std::optional<std::uint8_t> sensorLift_;
};

} // namespace qv
