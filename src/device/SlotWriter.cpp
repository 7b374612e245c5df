/*
 * Turns a stored profile into the encoded blocks of one slot, lists the memory writes that carry
 * them, and sends those writes to the mouse. WriteProfileToSlot drives the sequence: it reads the
 * slot's CPI index, passes it to EncodeSlot, then sends SlotWrites in order while the hooks let
 * messages run at item boundaries.
 */
#include "device/SlotWriter.h"

#include "device/uiStdCmd.h"

#include <algorithm>
#include <memory>
#include <span>
#include <thread>

namespace qv {

void SleepFor(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}
namespace {

using namespace device_memory;

// Copies the first `length` bytes of a block. Callers keep length at most N, as SlotWrites does by
// clamping macro lengths.
template <std::size_t N>
TDeviceWrite MakeWrite(TSlotItem item, std::uint16_t address,
                       const std::array<std::uint8_t, N>& bytes, std::size_t length = N) {
    return {item, address, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + length)};
}

} // namespace

TSlotImage EncodeSlot(const TMouseProfileInfo& profile, std::optional<std::uint8_t> cpiIndex) {
    std::unique_ptr<TMouseProfileInfo> copy = MakeDeviceOrderCopy(profile);
    TSlotImage image;
    image.Buttons = EncodeButtonBlock(*copy, &image.Notices);
    image.Light = EncodeLightBlock(copy->ConfigInfo.LEDConfig);
    image.Macros = EncodeMacroBlocks(*copy, &image.Notices);
    // The index is set after the other blocks are encoded and just before the performance block,
    // the only block built here that uses it.
    if (cpiIndex)
        copy->ConfigInfo.CurrentCPIIndex = *cpiIndex;
    image.Performance = EncodePerformanceBlock(*copy, &image.Notices);
    return image;
}

std::vector<TDeviceWrite> SlotWrites(const TSlotImage& image, int slot) {
    const std::optional<std::uint16_t> buttons = InSlot(slot, kButtonBlockAddress);
    // Every later InSlot result is dereferenced, so a slot without a valid button address yields
    // no writes at all.
    if (!buttons)
        return {};
    std::vector<TDeviceWrite> writes;
    writes.push_back(MakeWrite(TSlotItem::Buttons, *buttons, image.Buttons));
    for (int k = 0; k < kMacroBlockCount; ++k) {
        const auto index = static_cast<std::size_t>(k);
        const std::size_t length = image.Macros.Lengths[index];
        if (length > 0) {
            writes.push_back(MakeWrite(TSlotItem::Macros, *MacroBlockAddress(slot, k),
                                       image.Macros.Blocks[index],
                                       std::min(length, kMacroBlockBytes)));
        }
    }
    writes.push_back(MakeWrite(TSlotItem::Light, *InSlot(slot, kLightBlockAddress), image.Light));
    writes.push_back(MakeWrite(TSlotItem::Performance, *InSlot(slot, kPerformanceBlockAddress),
                               image.Performance));
    return writes;
}

TSlotWriteResult WriteProfileToSlot(TuiHIDData& hid, const TMouseProfileInfo& profile, int slot,
                                    const TDeviceStepHooks& hooks) {
    TSlotWriteResult result;
    // An invalid slot returns with Written false, before any hook is called.
    if (!InSlot(slot, 0))
        return result;
    hooks.Process();
    hooks.Pause(kSlotWritePause);

    std::uint8_t deviceIndex = 0;
    // If this read fails, EncodeSlot gets nullopt and the profile's own CPI index is encoded.
    result.CPIIndexRead = ReadSlotCPIIndex(hid, slot, deviceIndex) == hid_error::kSuccess;
    TSlotImage image =
        EncodeSlot(profile, result.CPIIndexRead ? std::optional(deviceIndex) : std::nullopt);

    const std::vector<TDeviceWrite> writes = SlotWrites(image, slot);
    // A failed write is only counted, and the loop goes on. Example: Buttons, Macros, Macros,
    // Light, Performance call Process after the first, third, fourth and fifth writes.
    for (std::size_t i = 0; i < writes.size(); ++i) {
        if (WriteDeviceMemory(hid, writes[i].Bytes, writes[i].Address) != hid_error::kSuccess)
            ++result.FailedWrites;
        // Messages run once an item is complete; the macro blocks are one item.
        if (i + 1 == writes.size() || writes[i + 1].Item != writes[i].Item)
            hooks.Process();
    }
    // Written is true even when some writes failed, and FailedWrites tells how many did.
    result.Written = true;
    result.Notices = std::move(image.Notices);
    return result;
}

} // namespace qv
