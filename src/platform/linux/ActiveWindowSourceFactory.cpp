/*
 * Works out the desktop session from XDG_SESSION_TYPE, WAYLAND_DISPLAY and DISPLAY. It opens an
 * X11 active-window source for an explicit display, or for the default display only in an X11
 * session.
 */
#include "platform/linux/X11ActiveWindowSource.h"
#include "platform/window/ActiveWindow.h"

#include <cstdlib>
#include <string>

namespace qv {

namespace {
// An unset variable reads as an empty view, the same as one set to nothing.
std::string_view Variable(const char* AName) {
    const char* value = std::getenv(AName);
    return value ? std::string_view(value) : std::string_view();
}
} // namespace

TDesktopSession CurrentDesktopSession() {
    return DesktopSessionOf(Variable("XDG_SESSION_TYPE"), Variable("WAYLAND_DISPLAY"),
                            Variable("DISPLAY"));
}

std::unique_ptr<ActiveWindowSource> OpenActiveWindowSource(std::string_view ADisplay) {
    if (!ADisplay.empty())
        return X11ActiveWindowSource::Open(std::string(ADisplay).c_str());
    // Without an explicit display, any session but X11 gets no source at all.
    if (CurrentDesktopSession() != TDesktopSession::X11)
        return nullptr;
    return X11ActiveWindowSource::Open(nullptr);
}

} // namespace qv
