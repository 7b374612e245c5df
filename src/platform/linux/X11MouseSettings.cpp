#include "platform/linux/X11MouseSettings.h"

#include "platform/mouse/MouseSettingMapping.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace qv {

MouseSettingResult X11MouseSettings::SetAcceleration(int preset) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return MouseSettingResult::Unsupported;
    // A connection of its own: the worker thread never shares one with the
    // window, and libX11 initialises its threading itself.
    Display* display = XOpenDisplay(name);
    if (!display)
        return MouseSettingResult::Failed;
    // The values are always positive, so the server has no reason to refuse
    // them with an error that would reach the default error handler.
    const TX11PointerControl control = X11PointerControlOf(preset);
    XChangePointerControl(display, True, True, control.Numerator, control.Denominator,
                          control.Threshold);
    XSync(display, False);
    XCloseDisplay(display);
    return MouseSettingResult::Applied;
}

} // namespace qv
