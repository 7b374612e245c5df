// Writing one stored profile into one of the mouse's on-board slots.
//
// The slot receives a device-order copy of the profile (ProfileEncoding.h)
// with the CPI level the user last chose on the mouse: the slot's own CPI
// index is read back first and replaces the profile's, so an Apply does not
// undo a level change made with the mouse's buttons. Then four items go out,
// in this order: the button block, the macro blocks that hold a macro, the
// light block, the performance block.
#pragma once

#include "device/DeviceMemoryMap.h"
#include "device/ProfileEncoding.h"
#include "device/uiHIDData.h"
#include "profiles/pubunit_larkspur.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qv {

// A real pause of the calling thread.
void SleepFor(std::chrono::milliseconds duration);

// What the caller lends to a device operation that takes a while: a way to
// let its pending window messages run between steps, and the pauses the
// mouse needs. The pauses are real unless the caller says otherwise, so that
// forgetting them cannot rush the mouse; an empty Wait (as tests set it)
// skips them, an empty ProcessMessages runs nothing.
struct TDeviceStepHooks {
    std::function<void()> ProcessMessages;
    std::function<void(std::chrono::milliseconds)> Wait = SleepFor;

    void Process() const {
        if (ProcessMessages)
            ProcessMessages();
    }
    void Pause(std::chrono::milliseconds duration) const {
        if (Wait)
            Wait(duration);
    }
};

// The pause before a slot is written.
inline constexpr std::chrono::milliseconds kSlotWritePause{100};

// Everything a slot receives, encoded.
struct TSlotImage {
    TButtonBlock Buttons{};
    TMacroBlocks Macros;
    TLightBlock Light{};
    TPerformanceBlock Performance{};
    TEncodingNotices Notices;
};

// The slot image of a stored profile; `cpiIndex`, when given, replaces the
// profile's CurrentCPIIndex.
TSlotImage EncodeSlot(const TMouseProfileInfo& profile, std::optional<std::uint8_t> cpiIndex);

enum class TSlotItem : std::uint8_t { Buttons, Macros, Light, Performance };

struct TDeviceWrite {
    TSlotItem Item{};
    std::uint16_t Address = 0;
    std::vector<std::uint8_t> Bytes;
    bool operator==(const TDeviceWrite&) const = default;
};

// The memory writes that put `image` into `slot`, in write order; empty for a
// slot other than 0 or 1. Macro blocks of length 0 are left out.
std::vector<TDeviceWrite> SlotWrites(const TSlotImage& image, int slot);

struct TSlotWriteResult {
    bool Written = false;      // false only for a slot other than 0 or 1
    bool CPIIndexRead = false; // the mouse's index was used
    int FailedWrites = 0;      // writes the transport did not get through
    TEncodingNotices Notices;
};

// Lets messages run and pauses kSlotWritePause, reads the slot's CPI index,
// then sends SlotWrites, letting messages run after each item. Writes are
// never read back or retried; a write the transport could not deliver is
// counted, and the rest are still sent.
TSlotWriteResult WriteProfileToSlot(TuiHIDData& hid, const TMouseProfileInfo& profile, int slot,
                                    const TDeviceStepHooks& hooks);

} // namespace qv
