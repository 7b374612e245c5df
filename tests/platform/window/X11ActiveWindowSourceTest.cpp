// The X11 source against a real X server (Xvfb, started by
// xvfb-run-test.sh): two client programs' windows with their own WM_CLASS,
// and a third connection that plays the window manager by setting the root
// window's _NET_ACTIVE_WINDOW. The source must see every change through its
// events alone.
#include "platform/devnotify/ReadableWait.h"
#include "platform/window/ActiveWindow.h"

#include "XClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>

namespace qv {
namespace {

using namespace std::chrono_literals;
using test::DisplayName;
using test::XClient;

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
