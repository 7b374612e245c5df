// The window in front of the desktop, for switching profiles by program.
// The desktop tells it through events: the owner waits until the source's
// descriptor is readable (in its own loop or a toolkit's) and then lets the
// source handle what arrived.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// One window as the desktop names it. X11 names the program by WM_CLASS, two
// strings: the instance (often the executable's name) and the class.
struct TActiveWindow {
    std::uint64_t Window = 0;   // 0: no window is in front
    std::string Instance;       // UTF-8
    std::string Class;          // UTF-8
    std::int64_t ProcessId = 0; // 0 when the window does not say
    bool operator==(const TActiveWindow&) const = default;
};

// The name the program goes by: its class, or its instance when it has no
// class; empty for a window that names no program.
inline std::string_view ProgramNameOf(const TActiveWindow& AWindow) {
    return AWindow.Class.empty() ? std::string_view(AWindow.Instance)
                                 : std::string_view(AWindow.Class);
}

class ActiveWindowSource {
public:
    virtual ~ActiveWindowSource() = default;

    // Readable when events wait; stays the same for the source's life.
    virtual int EventDescriptor() const = 0;

    // Handles every event that waits, without blocking. Returns the window in
    // front when it, or the program it names, changed since the last report
    // (the first call reports the window in front at start).
    virtual std::optional<TActiveWindow> Dispatch() = 0;

    // False once the display connection is gone; nothing is reported then.
    virtual bool Connected() const = 0;
};

// Which kind of desktop session runs: it decides whether the window in front
// can be followed at all.
enum class TDesktopSession : std::uint8_t { None, X11, Wayland };

// From the session's variables (empty when unset): Wayland when
// XDG_SESSION_TYPE says so or WAYLAND_DISPLAY is set, even with an X server
// for older programs beside it; X11 when DISPLAY is set; else none.
TDesktopSession DesktopSessionOf(std::string_view AXdgSessionType, std::string_view AWaylandDisplay,
                                 std::string_view ADisplay);

// The running session, from the environment.
TDesktopSession CurrentDesktopSession();

// The source for the running session: on X11 a connection of its own to the
// display `ADisplay` names (DISPLAY when empty). Null when the session is not
// X11 or the display cannot be opened: Wayland compositors do not tell other
// programs which window is active.
std::unique_ptr<ActiveWindowSource> OpenActiveWindowSource(std::string_view ADisplay = {});

} // namespace qv
