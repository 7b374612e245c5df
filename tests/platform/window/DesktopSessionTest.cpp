// Which desktop session runs, from its variables, and a display that cannot
// be opened.
#include "platform/window/ActiveWindow.h"

#include "ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// One row holds the three environment variables as given and the session that DesktopSessionOf
// must infer from them.
struct SessionCase {
    const char* xdgSessionType;
    const char* waylandDisplay;
    const char* display;
    TDesktopSession expected;
};

class DesktopSessions : public ::testing::TestWithParam<SessionCase> {};

TEST_P(DesktopSessions, AreToldFromTheSessionsVariables) {
    const SessionCase& c = GetParam();
    EXPECT_EQ(DesktopSessionOf(c.xdgSessionType, c.waylandDisplay, c.display), c.expected);
}

// A non-empty WAYLAND_DISPLAY or a session type of wayland gives Wayland, even beside a DISPLAY or
// a type of x11. Otherwise a non-empty DISPLAY gives X11, and with neither the result is None.
INSTANTIATE_TEST_SUITE_P(
    Variables, DesktopSessions,
    ::testing::Values(SessionCase{"x11", "", ":0", TDesktopSession::X11},
                      SessionCase{"", "", ":1", TDesktopSession::X11},
                      SessionCase{"tty", "", "", TDesktopSession::None},
                      SessionCase{"", "", "", TDesktopSession::None},
                      // Xwayland's DISPLAY beside a Wayland compositor
                      SessionCase{"wayland", "", ":0", TDesktopSession::Wayland},
                      SessionCase{"", "wayland-0", ":0", TDesktopSession::Wayland},
                      SessionCase{"x11", "wayland-1", "", TDesktopSession::Wayland}));

TEST(ActiveWindowSource, IsNotOpenedWhereNoDisplayAnswers) {
    // No server answers on this display number, so the open must give nullptr.
    EXPECT_EQ(OpenActiveWindowSource(":65000"), nullptr);

    test::ScopedEnvironment environment;
    environment.Set("XDG_SESSION_TYPE", std::nullopt);
    environment.Set("WAYLAND_DISPLAY", "wayland-0");
    environment.Set("DISPLAY", ":65000");
    EXPECT_EQ(CurrentDesktopSession(), TDesktopSession::Wayland);
    // While the session counts as Wayland, the open gives nullptr and does not fall back to
    // DISPLAY.
    EXPECT_EQ(OpenActiveWindowSource(), nullptr); // not guessed through Xwayland
    environment.Set("WAYLAND_DISPLAY", std::nullopt);
    // With WAYLAND_DISPLAY cleared, DISPLAY alone makes it X11, and the open still gives nullptr
    // because nothing answers on :65000.
    EXPECT_EQ(CurrentDesktopSession(), TDesktopSession::X11);
    EXPECT_EQ(OpenActiveWindowSource(), nullptr);
}

} // namespace
} // namespace qv
