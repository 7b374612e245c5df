#include "platform/window/ActiveWindow.h"

namespace qv {

TDesktopSession DesktopSessionOf(std::string_view AXdgSessionType, std::string_view AWaylandDisplay,
                                 std::string_view ADisplay) {
    // Under Wayland, DISPLAY may name Xwayland, which sees only the windows
    // of X11 programs: following it would guess wrong whenever a Wayland
    // program is in front.
    if (AXdgSessionType == "wayland" || !AWaylandDisplay.empty())
        return TDesktopSession::Wayland;
    if (!ADisplay.empty())
        return TDesktopSession::X11;
    return TDesktopSession::None;
}

} // namespace qv
