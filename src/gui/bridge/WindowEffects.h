// The pages' immediate effects: light preview and lift-off through the
// device worker, the double-click time to the desktop and to this program.
#pragma once

#include "platform/mouse/SystemMouseSettings.h"
#include "ui/MainWindowServices.h"
#include "ui/WindowShared.h"

#include <memory>

namespace qv::gui {

class WindowEffects final : public TWindowEffects {
public:
    // ADesktop may be null: the desktop is then left alone.
    WindowEffects(TDeviceQueue& ADevice, std::shared_ptr<SystemMouseSettings> ADesktop)
        : FDevice(ADevice), FDesktop(std::move(ADesktop)) {}

    void PreviewLight(const TLEDCONFIG& ALight) override;
    void SendSensorLift(std::uint8_t ALift) override;
    void SetDoubleClickTime(int AMilliseconds) override;

private:
    TDeviceQueue& FDevice;
    std::shared_ptr<SystemMouseSettings> FDesktop;
};

} // namespace qv::gui
