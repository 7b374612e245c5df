// Follows the window in front on X11 through events on a display connection
// of its own: the root window's _NET_ACTIVE_WINDOW (set by every EWMH window
// manager) and the active window's WM_CLASS and _NET_WM_PID, which a program
// may change while its window is in front. Nothing is polled.
//
// Built on xcb rather than Xlib: a failed request (a window that is gone by
// the time it is asked about) comes back as that request's error, where Xlib
// would call one process-wide error handler shared with every other Xlib
// user in the program.
#pragma once

#include "platform/window/ActiveWindow.h"

#include <xcb/xcb.h>

#include <memory>

namespace qv {

class X11ActiveWindowSource final : public ActiveWindowSource {
public:
    // Connects to `ADisplay` (DISPLAY when null). Null when the display
    // cannot be opened or its root window cannot be watched.
    static std::unique_ptr<X11ActiveWindowSource> Open(const char* ADisplay);
    ~X11ActiveWindowSource() override;

    X11ActiveWindowSource(const X11ActiveWindowSource&) = delete;
    X11ActiveWindowSource& operator=(const X11ActiveWindowSource&) = delete;

    int EventDescriptor() const override;
    std::optional<TActiveWindow> Dispatch() override;
    bool Connected() const override;

private:
    struct TAtoms {
        xcb_atom_t ActiveWindow = XCB_ATOM_NONE;
        xcb_atom_t WmPid = XCB_ATOM_NONE;
        xcb_atom_t Utf8String = XCB_ATOM_NONE;
    };
    X11ActiveWindowSource(xcb_connection_t* AConnection, xcb_window_t ARoot, const TAtoms& AAtoms);

    // Takes every waiting event; true when one concerns the window in front.
    bool TakeEvents();
    xcb_window_t ReadActiveWindow();
    TActiveWindow Describe(xcb_window_t AWindow);
    void WatchActiveWindow(xcb_window_t AWindow);

    xcb_connection_t* FConnection;
    xcb_window_t FRoot;
    TAtoms FAtoms;
    xcb_window_t FWatched = XCB_WINDOW_NONE;
    bool FActiveChanged = true; // read the window in front at the first Dispatch
    bool FReportedOnce = false;
    TActiveWindow FReported;
};

} // namespace qv
