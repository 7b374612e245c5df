/*
 * Hands each setting to every desktop the object owns and folds their answers into one result with
 * CombineMouseSettingResults, so a single Failed outweighs any number of Applied.
 * ApplySystemMouseSettings drives any SystemMouseSettings, this composite included, through the
 * three settings an Apply carries.
 */
#include "platform/mouse/DesktopMouseSettings.h"

#include "platform/mouse/MouseSettingMapping.h"

namespace qv {

DesktopMouseSettings::DesktopMouseSettings(
    std::vector<std::unique_ptr<SystemMouseSettings>> desktops)
    : desktops_(std::move(desktops)) {}

template <typename Setter> MouseSettingResult DesktopMouseSettings::ForEach(Setter set) {
    // Starts at Unsupported, the weakest result, so an empty list answers Unsupported and one
    // Applied desktop lifts it. Every desktop is still called after one has failed.
    MouseSettingResult result = MouseSettingResult::Unsupported;
    for (const auto& desktop : desktops_)
        result = CombineMouseSettingResults(result, set(*desktop));
    return result;
}

MouseSettingResult DesktopMouseSettings::SetPointerSpeed(int speed) {
    return ForEach([speed](SystemMouseSettings& d) { return d.SetPointerSpeed(speed); });
}

MouseSettingResult DesktopMouseSettings::SetAcceleration(int preset) {
    return ForEach([preset](SystemMouseSettings& d) { return d.SetAcceleration(preset); });
}

MouseSettingResult DesktopMouseSettings::SetWheelScrollLines(int lines) {
    return ForEach([lines](SystemMouseSettings& d) { return d.SetWheelScrollLines(lines); });
}

MouseSettingResult DesktopMouseSettings::SetDoubleClickTime(int milliseconds) {
    return ForEach(
        [milliseconds](SystemMouseSettings& d) { return d.SetDoubleClickTime(milliseconds); });
}

MouseSettingResult ApplySystemMouseSettings(SystemMouseSettings& target,
                                            const TSystemMouseSettings& settings) {
    // Double-click time is not part of an Apply, and all three setters run even when an earlier
    // one fails.
    MouseSettingResult result = target.SetAcceleration(settings.AccelerationLevel);
    result = CombineMouseSettingResults(result, target.SetPointerSpeed(settings.PointerSpeed));
    return CombineMouseSettingResults(result,
                                      target.SetWheelScrollLines(settings.WheelScrollLines));
}

} // namespace qv
