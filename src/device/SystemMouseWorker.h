// The step of an Apply that hands the pointer speed, acceleration and wheel
// lines to the desktop: the window's 12-byte settings record goes to the
// one-shot worker (TuiThread), which applies it without being waited for.
#pragma once

#include "platform/mouse/SystemMouseSettings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace qv {

using TSystemMouseSettingsImage = std::array<std::uint8_t, kSystemMouseSettingsSize>;

// Three little-endian 32-bit integers: PointerSpeed, WheelScrollLines,
// AccelerationLevel.
TSystemMouseSettingsImage SystemMouseSettingsImage(const TSystemMouseSettings& Settings);
// Nullopt unless `Image` is exactly one record long.
std::optional<TSystemMouseSettings>
SystemMouseSettingsFromImage(std::span<const std::uint8_t> Image);

// The worker keeps `Target` alive until it is done with it. False when no
// worker could be started.
bool HandSystemMouseSettingsToWorker(std::shared_ptr<SystemMouseSettings> Target,
                                     const TSystemMouseSettings& Settings);

} // namespace qv
