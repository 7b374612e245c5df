// The X11 source against a real X server (Xvfb, started by
// xvfb-run-test.sh): two client programs' windows with their own WM_CLASS,
// and a third connection that plays the window manager by setting the root
// window's _NET_ACTIVE_WINDOW. The source must see every change through its
// events alone.
#include "platform/devnotify/ReadableWait.h"
#include "platform/window/ActiveWindow.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>

namespace qv {
namespace {

using namespace std::chrono_literals;

std::string DisplayName() {
    const char* name = std::getenv("QUORVANE_TEST_XDISPLAY");
    return name ? name : "";
}

// One X client: its own connection, like a separate program.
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

class X11ActiveWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(DisplayName().empty()) << "run through xvfb-run-test.sh";
        ASSERT_TRUE(wm.Connected() && alpha.Connected() && beta.Connected());
        wm.Activate(XCB_WINDOW_NONE);
        source = OpenActiveWindowSource(DisplayName());
        ASSERT_NE(source, nullptr);
        // The first Dispatch tells what is in front at start.
        const auto first = source->Dispatch();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->Window, 0u);
    }

    // The next report, waiting on the source's descriptor only.
    std::optional<TActiveWindow> NextReport(std::chrono::milliseconds limit = 5s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left <= 0ms)
                return std::nullopt;
            if (WaitUntilReadable(source->EventDescriptor(), left) != WaitResult::Readable)
                continue;
            if (auto report = source->Dispatch())
                return report;
        }
    }

    XClient wm, alpha, beta;
    std::unique_ptr<ActiveWindowSource> source;
};

TEST_F(X11ActiveWindowTest, ReportsEachWindowTheWindowManagerActivates) {
    const xcb_window_t a = alpha.MakeWindow("alpha-editor", "Alpha", 1111);
    const xcb_window_t b = beta.MakeWindow("beta-game", "BetaGame", 2222);

    wm.Activate(a);
    EXPECT_EQ(NextReport(), (TActiveWindow{a, "alpha-editor", "Alpha", 1111}));
    wm.Activate(b);
    EXPECT_EQ(NextReport(), (TActiveWindow{b, "beta-game", "BetaGame", 2222}));
    wm.Activate(a);
    EXPECT_EQ(NextReport(), (TActiveWindow{a, "alpha-editor", "Alpha", 1111}));
    wm.Activate(XCB_WINDOW_NONE);
    EXPECT_EQ(NextReport(), TActiveWindow{});
    EXPECT_TRUE(source->Connected());
}

TEST_F(X11ActiveWindowTest, FollowsTheWmClassOfTheWindowInFrontOnly) {
    const xcb_window_t a = alpha.MakeWindow("launcher", "Launcher", 1111);
    const xcb_window_t b = beta.MakeWindow("beta-game", "BetaGame", 2222);
    wm.Activate(a);
    EXPECT_EQ(NextReport(), (TActiveWindow{a, "launcher", "Launcher", 1111}));

    // The program in front names itself anew.
    alpha.SetWmClass(a, "alpha-editor", "Alpha");
    EXPECT_EQ(NextReport(), (TActiveWindow{a, "alpha-editor", "Alpha", 1111}));

    // Setting the same window again, or renaming a window behind, tells
    // nothing: the next report is the one after them.
    wm.Activate(a);
    beta.SetWmClass(b, "beta-renamed", "BetaRenamed");
    alpha.SetWmClass(a, "alpha-viewer", "AlphaViewer");
    EXPECT_EQ(NextReport(), (TActiveWindow{a, "alpha-viewer", "AlphaViewer", 1111}));

    // The window left behind is no longer watched.
    wm.Activate(b);
    EXPECT_EQ(NextReport(), (TActiveWindow{b, "beta-renamed", "BetaRenamed", 2222}));
    alpha.SetWmClass(a, "alpha-again", "AlphaAgain");
    beta.SetWmClass(b, "beta-last", "BetaLast");
    EXPECT_EQ(NextReport(), (TActiveWindow{b, "beta-last", "BetaLast", 2222}));
}

TEST_F(X11ActiveWindowTest, ReadsLatin1NamesAsUtf8AndSurvivesAWindowThatIsGone) {
    const xcb_window_t a = alpha.MakeWindow("caf\xE9", "Caf\xE9", 1111);
    wm.Activate(a);
    EXPECT_EQ(NextReport(), (TActiveWindow{a, "caf\xC3\xA9", "Caf\xC3\xA9", 1111}));

    // A window manager that names a window already destroyed.
    const xcb_window_t b = beta.MakeWindow("beta-game", "BetaGame", 2222);
    beta.Destroy(b);
    wm.Activate(b);
    EXPECT_EQ(NextReport(), (TActiveWindow{b, "", "", 0}));
    EXPECT_TRUE(source->Connected());
    wm.Activate(a);
    EXPECT_EQ(NextReport(), (TActiveWindow{a, "caf\xC3\xA9", "Caf\xC3\xA9", 1111}));

    // The window in front goes away with its program.
    alpha.Destroy(a);
    wm.Activate(XCB_WINDOW_NONE);
    EXPECT_EQ(NextReport(), TActiveWindow{});
}

} // namespace
} // namespace qv
