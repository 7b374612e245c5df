// The monitor program's per-application profiles end to end, on an X
// server (Xvfb) and a private session bus of their own: real X clients'
// windows come to the front as a window manager makes them, the monitor
// follows them through its X11 source, and the virtual mouse is switched by
// the same road as the menu's profile entries.
#include "BusPeer.h"
#include "MonitorTestOptions.h"
#include "OffscreenApplication.h"
#include "ScopedEnvironment.h"
#include "XClient.h"
#include "device/DeviceMemoryMap.h"
#include "emulator/VirtualMousePlatform.h"
#include "gui/monitor/MonitorSession.h"
#include "gui/skin/Skin.h"
#include "platform/shell/Folders.h"
#include "ui/AppProfileMenu.h"

#include <QAction>

#include <gtest/gtest.h>

#include <fstream>

namespace qv::gui {
namespace {

using test::WaitUntil;
using test::XClient;

// Each test has three X clients: wm sets which window is active, while editor and game own the
// windows that the rules are matched against.
class MonitorAppProfilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skin is applied to the offscreen application before any monitor session is made.
        ApplySkin(test::OffscreenApplication());
        ASSERT_FALSE(test::DisplayName().empty()) << "run through xvfb-run-test.sh";
        ASSERT_TRUE(wm.Connected() && editor.Connected() && game.Connected());
        // Activating no window starts each test with nothing in front.
        wm.Activate(XCB_WINDOW_NONE);
        // The monitor sees an X11 session on the test's own server.
        environment.Set("DISPLAY", test::DisplayName());
        // Removing WAYLAND_DISPLAY and naming the session x11 keeps the monitor on its X11 source.
        environment.Set("WAYLAND_DISPLAY", std::nullopt);
        environment.Set("XDG_SESSION_TYPE", "x11");
        // The rules file lives in the user configuration folder; removing it starts each test
        // without rules.
        rulesFile = AppProfileRulesPath(*UserConfigFolder());
        std::filesystem::remove(rulesFile);
    }
    void TearDown() override {
        // The session is destroyed before its named connection is dropped, so it never outlives
        // the bus it uses.
        session.reset();
        QDBusConnection::disconnectFromBus(kConnection);
    }

    void Open() {
        MonitorStart start = MonitorStart::Failed;
        std::string error;
        // The options carry kConnection, which is how TearDown can disconnect it by name.
        session = MonitorSession::Create(test::MonitorTestOptions(kConnection), start, error);
        ASSERT_EQ(start, MonitorStart::Running) << error;
        ASSERT_NE(session->AppProfiles(), nullptr);
    }
    // Reads the active profile from the virtual mouse's memory, which is what was written to the
    // device, as opposed to ViewSlot, the monitor's own view.
    int MouseSlot() {
        return static_cast<VirtualMousePlatform&>(session->Platform())
            .Mouse()
            .Memory()[device_memory::kActiveProfileAddress];
    }
    int ViewSlot() { return session->Rules().View().ActiveSlot; }
    QAction* MenuAction(const std::string& text) {
        // aboutToShow is emitted by hand so the menu rebuilds its per-application entries as it
        // would just before being shown.
        emit session->Tray().Menu().aboutToShow();
        for (QAction* action : session->Tray().Menu().actions())
            if (action->text() == QString::fromStdString(text))
                return action;
        return nullptr;
    }

    const QString kConnection = QStringLiteral("monitor-app-profiles");
    test::ScopedEnvironment environment;
    std::filesystem::path rulesFile;
    XClient wm, editor, game;
    std::unique_ptr<MonitorSession> session;
};

TEST_F(MonitorAppProfilesTest, TheProgramInFrontSwitchesTheMouseByItsRule) {
    std::filesystem::create_directories(rulesFile.parent_path());
    // Rule profiles count from 1 while slots count from 0: profile 2 for SuperTuxKart is slot 1,
    // and profile 1 for gedit is slot 0.
    std::ofstream(rulesFile) << R"({"rules": [{"program": "SuperTuxKart", "profile": 2},
                                              {"program": "gedit", "profile": 1}]})";
    const xcb_window_t editorWindow = editor.MakeWindow("gedit", "Gedit", 1111);
    const xcb_window_t gameWindow = game.MakeWindow("supertuxkart", "SuperTuxKart", 2222);
    Open();
    ASSERT_EQ(ViewSlot(), 0);

    wm.Activate(gameWindow);
    ASSERT_TRUE(WaitUntil([&] { return ViewSlot() == 1; }));
    EXPECT_EQ(MouseSlot(), 1);
    // With a rule in place, the menu names the program in its use-profile-2 entry.
    EXPECT_NE(MenuAction(FillPlaceholders(texts::kUseProfile2For, {"SuperTuxKart"})), nullptr);

    wm.Activate(editorWindow);
    // Switching back to the editor brings the gedit rule's slot 0 both to the view and to the
    // mouse.
    ASSERT_TRUE(WaitUntil([&] { return ViewSlot() == 0; }));
    EXPECT_EQ(MouseSlot(), 0);
}

TEST_F(MonitorAppProfilesTest, ARuleAddedFromTheMenuSwitchesAtOnceAndIsKept) {
    const xcb_window_t gameWindow = game.MakeWindow("supertuxkart", "SuperTuxKart", 2222);
    Open();
    wm.Activate(gameWindow);
    const std::string useProfile2 = FillPlaceholders(texts::kUseProfile2For, {"SuperTuxKart"});
    // The entry appears only once the monitor has seen the game in front, so the test waits for
    // it.
    ASSERT_TRUE(WaitUntil([&] { return MenuAction(useProfile2) != nullptr; }));
    EXPECT_EQ(ViewSlot(), 0); // no rule yet

    // Triggering the entry applies the new rule at once to the program already in front, with no
    // further activation.
    MenuAction(useProfile2)->trigger();
    ASSERT_TRUE(WaitUntil([&] { return ViewSlot() == 1; }));
    EXPECT_EQ(MouseSlot(), 1);
    // The rule is also written to the rules file, and reading it back gives slot 1.
    EXPECT_EQ(ReadAppProfileRules(rulesFile).Rules.SlotForProgram("SuperTuxKart"), 1);
    EXPECT_TRUE(MenuAction(useProfile2)->isChecked());
}

} // namespace
} // namespace qv::gui
