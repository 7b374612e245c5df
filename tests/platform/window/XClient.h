// A small X client for tests against the X server that xvfb-run-test.sh
// starts: a connection of its own, like a separate program, that makes
// windows with a WM_CLASS and a process id, and can play the window manager
// by setting the root window's _NET_ACTIVE_WINDOW.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace qv::test {

// The display the script started (the test programs clear DISPLAY).
inline std::string DisplayName() {
    const char* name = std::getenv("QUORVANE_TEST_XDISPLAY");
    return name ? name : "";
}

class XClient {
public:
    XClient() : connection_(xcb_connect(DisplayName().c_str(), nullptr)) {
        if (xcb_connection_has_error(connection_) == 0)
            screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    }
    ~XClient() { xcb_disconnect(connection_); }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool Connected() const { return screen_ != nullptr; }
    xcb_window_t Root() const { return screen_->root; }

    xcb_atom_t Atom(std::string_view name) {
        const auto cookie =
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data());
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, cookie, nullptr);
        const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    // A small window with WM_CLASS "instance\0class\0" and this client's pid.
    xcb_window_t MakeWindow(std::string_view instance, std::string_view className,
                            std::uint32_t pid) {
        const xcb_window_t window = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, Root(), 0, 0, 40, 30, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, 0, nullptr);
        SetWmClass(window, instance, className);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_PID"),
                            XCB_ATOM_CARDINAL, 32, 1, &pid);
        xcb_map_window(connection_, window);
        Sync();
        return window;
    }

    void SetWmClass(xcb_window_t window, std::string_view instance, std::string_view className) {
        std::string value(instance);
        value += '\0';
        value += className;
        value += '\0';
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                            XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(value.size()),
                            value.data());
        Sync();
    }

    void Destroy(xcb_window_t window) {
        xcb_destroy_window(connection_, window);
        Sync();
    }

    // What a window manager does when it gives a window the focus.
    void Activate(xcb_window_t window) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, Root(), Atom("_NET_ACTIVE_WINDOW"),
                            XCB_ATOM_WINDOW, 32, 1, &window);
        Sync();
    }

private:
    // Waits until the server has handled every request sent so far, so that
    // the clients' changes happen in the order the test makes them.
    void Sync() {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_;
    xcb_screen_t* screen_ = nullptr;
};

} // namespace qv::test
