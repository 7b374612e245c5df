// The settings of several desktops at once: each value goes to every one of
// them, and the results are combined (see CombineMouseSettingResults).
#pragma once

#include "platform/mouse/SystemMouseSettings.h"

#include <memory>
#include <vector>

namespace qv {

class DesktopMouseSettings final : public SystemMouseSettings {
public:
    explicit DesktopMouseSettings(std::vector<std::unique_ptr<SystemMouseSettings>> desktops);

    MouseSettingResult SetPointerSpeed(int speed) override;
    MouseSettingResult SetAcceleration(int preset) override;
    MouseSettingResult SetWheelScrollLines(int lines) override;
    MouseSettingResult SetDoubleClickTime(int milliseconds) override;

private:
    template <typename Setter> MouseSettingResult ForEach(Setter set);

    std::vector<std::unique_ptr<SystemMouseSettings>> desktops_;
};

} // namespace qv
