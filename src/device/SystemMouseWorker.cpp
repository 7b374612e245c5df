/*
 * Packs the desktop mouse settings into a fixed record of three 4-byte integers and unpacks it
 * again. HandSystemMouseSettingsToWorker encodes the record and passes it to a one-shot TuiThread
 * job, which decodes it and applies it to the shared target.
 */
#include "device/SystemMouseWorker.h"

#include "device/uiThread.h"

namespace qv {
namespace {

// Writes the two's-complement bits low byte first: -1 becomes FF FF FF FF, and 258 becomes 02 01
// 00 00.
void PutInt32(std::uint8_t* out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// The inverse of PutInt32, so a value survives the round trip unchanged.
std::int32_t GetInt32(const std::uint8_t* in) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

} // namespace

TSystemMouseSettingsImage SystemMouseSettingsImage(const TSystemMouseSettings& Settings) {
    TSystemMouseSettingsImage image{};
    PutInt32(&image[0], Settings.PointerSpeed);
    PutInt32(&image[4], Settings.WheelScrollLines);
    PutInt32(&image[8], Settings.AccelerationLevel);
    return image;
}

std::optional<TSystemMouseSettings>
SystemMouseSettingsFromImage(std::span<const std::uint8_t> Image) {
    // A buffer of any other length is refused before GetInt32 reads offsets 0, 4 and 8.
    if (Image.size() != kSystemMouseSettingsSize)
        return std::nullopt;
    return TSystemMouseSettings{GetInt32(&Image[0]), GetInt32(&Image[4]), GetInt32(&Image[8])};
}

bool HandSystemMouseSettingsToWorker(std::shared_ptr<SystemMouseSettings> Target,
                                     const TSystemMouseSettings& Settings) {
    if (!Target)
        return false;
    const TSystemMouseSettingsImage image = SystemMouseSettingsImage(Settings);
    // The lambda holds Target by value, so the settings object lives as long as the job. The job
    // decodes the raw buffer it is given and applies nothing if that buffer has the wrong length.
    return TuiThread::ThreadCallFunction(
        [Target = std::move(Target)](std::span<const std::uint8_t> Buffer) {
            if (const std::optional<TSystemMouseSettings> settings =
                    SystemMouseSettingsFromImage(Buffer))
                ApplySystemMouseSettings(*Target, *settings);
        },
        image.data(), kSystemMouseSettingsSize);
}

} // namespace qv
