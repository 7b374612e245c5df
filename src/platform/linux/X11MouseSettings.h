// Plain X11 window managers take the pointer acceleration through the core
// protocol's pointer control. The display is opened for each change only,
// and only when DISPLAY names one; without it nothing happens.
#pragma once

#include "platform/mouse/SystemMouseSettings.h"

namespace qv {

class X11MouseSettings final : public SystemMouseSettings {
public:
    MouseSettingResult SetPointerSpeed(int) override { return MouseSettingResult::Unsupported; }
    MouseSettingResult SetAcceleration(int preset) override;
    MouseSettingResult SetWheelScrollLines(int) override { return MouseSettingResult::Unsupported; }
    MouseSettingResult SetDoubleClickTime(int) override { return MouseSettingResult::Unsupported; }
};

} // namespace qv
