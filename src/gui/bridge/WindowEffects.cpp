/*
 * Carries out the pages' immediate effects. Light and lift changes are posted to the device queue
 * with no completion, and the double-click time goes to the desktop and to this application.
 */
#include "gui/bridge/WindowEffects.h"

#include "device/ProfileEncoding.h"
#include "device/uiStdCmd.h"
#include "platform/mouse/MouseSettingMapping.h"

#include <QApplication>

namespace qv::gui {

void WindowEffects::PreviewLight(const TLEDCONFIG& ALight) {
    FDevice.Post(
        [block = EncodeLightBlock(ALight)](TuiHIDData& hid) { SetLightPreview(hid, block); }, {});
}

void WindowEffects::SendSensorLift(std::uint8_t ALift) {
    FDevice.Post([ALift](TuiHIDData& hid) { SetSensorLift(hid, ALift); }, {});
}

void WindowEffects::SetDoubleClickTime(int AMilliseconds) {
    if (FDesktop)
        FDesktop->SetDoubleClickTime(AMilliseconds);
    // This program's own double clicks follow the desktop's time.
    QApplication::setDoubleClickInterval(ClampDoubleClickTime(AMilliseconds));
}

} // namespace qv::gui
